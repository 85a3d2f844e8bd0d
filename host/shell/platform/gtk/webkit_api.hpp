// The few functions of the web view runtime the program calls, looked up when the program runs
// so that a machine without the runtime can still start and say so.
#pragma once

#include <gio/gio.h>
#include <glib-object.h>

#include <filesystem>
#include <optional>

namespace shell::gtk {

// The runtime's objects are handled as plain GObjects; their own type names are not needed.
using soup_headers = struct soup_headers_tag;

struct webkit_api {
  GType (*web_view_get_type)();
  GType (*web_context_get_type)();
  GType (*website_data_manager_get_type)();
  GType (*settings_get_type)();
  GType (*user_content_manager_get_type)();
  GType (*website_policies_get_type)();

  guint (*get_major_version)();
  guint (*get_minor_version)();

  void (*web_context_set_sandbox_enabled)(GObject* context, gboolean enabled);
  void (*web_context_set_preferred_languages)(GObject* context, const gchar* const* languages);
  GObject* (*web_context_get_security_manager)(GObject* context);
  void (*web_context_register_uri_scheme)(GObject* context, const gchar* scheme,
                                          void (*callback)(GObject* request, gpointer data),
                                          gpointer data, GDestroyNotify destroy);
  void (*security_manager_register_uri_scheme_as_secure)(GObject* manager, const gchar* scheme);
  void (*security_manager_register_uri_scheme_as_cors_enabled)(GObject* manager,
                                                               const gchar* scheme);
  void (*website_data_manager_set_itp_enabled)(GObject* manager, gboolean enabled);

  gpointer (*user_script_new)(const gchar* source, int injected_frames, int injection_time,
                              const gchar* const* allow_list, const gchar* const* block_list);
  void (*user_script_unref)(gpointer script);
  void (*user_content_manager_add_script)(GObject* manager, gpointer script);

  void (*web_view_load_uri)(GObject* web_view, const gchar* uri);

  const gchar* (*uri_scheme_request_get_uri)(GObject* request);
  const gchar* (*uri_scheme_request_get_http_method)(GObject* request);
  soup_headers* (*uri_scheme_request_get_http_headers)(GObject* request);
  GInputStream* (*uri_scheme_request_get_http_body)(GObject* request);
  void (*uri_scheme_request_finish_with_response)(GObject* request, GObject* response);
  void (*uri_scheme_request_finish_error)(GObject* request, GError* error);
  GObject* (*uri_scheme_response_new)(GInputStream* stream, gint64 length);
  void (*uri_scheme_response_set_status)(GObject* response, guint status, const gchar* reason);
  void (*uri_scheme_response_set_content_type)(GObject* response, const gchar* content_type);
  void (*uri_scheme_response_set_http_headers)(GObject* response, soup_headers* headers);

  void (*download_set_destination)(GObject* download, const gchar* destination);

  // The download bar: where a download was actually written, and stopping one that is stuck.
  const gchar* (*download_get_destination)(GObject* download);
  void (*download_cancel)(GObject* download);

  // The browser keys and the windows a page opens.
  void (*web_view_reload)(GObject* web_view);
  void (*web_view_reload_bypass_cache)(GObject* web_view);
  GObject* (*print_operation_new)(GObject* web_view);
  int (*print_operation_run_dialog)(GObject* operation, GObject* parent);
  GObject* (*web_view_get_window_properties)(GObject* web_view);
  GObject* (*web_view_get_settings)(GObject* web_view);
  GObject* (*web_view_get_website_policies)(GObject* web_view);

  // The HTTP library the runtime is built on, reached through the runtime's own dependencies.
  soup_headers* (*soup_message_headers_new)(int type);
  void (*soup_message_headers_append)(soup_headers* headers, const char* name, const char* value);
  void (*soup_message_headers_foreach)(soup_headers* headers,
                                       void (*each)(const char* name, const char* value,
                                                    gpointer data),
                                       gpointer data);
  void (*soup_message_headers_unref)(soup_headers* headers);
};

// The library file looked for, in the system's library path or in a fixed runtime folder.
inline constexpr const char* webkit_library = "libwebkit2gtk-4.1.so.0";

// Loads the runtime and every function above; nothing when any of it is missing.
std::optional<webkit_api> load_webkit(const std::optional<std::filesystem::path>& folder);

inline constexpr int injected_all_frames = 0;
inline constexpr int inject_at_document_start = 0;
inline constexpr int soup_headers_response = 1;
inline constexpr int autoplay_allow = 0;
inline constexpr int print_response_print = 0;

}  // namespace shell::gtk
