// The web view of a window: its environment, settings, scripts and the private origin's scheme,
// then the first navigation. A script message channel joins in create_web_view, between the
// scripts and the scheme.
#include <string>
#include <system_error>
#include <vector>

#include "browser_keys.hpp"
#include "download_bar.hpp"
#include "gtk_platform.hpp"
#include "new_windows.hpp"
#include "rendering.hpp"
#include "shell/download_name.hpp"

namespace shell::gtk {

namespace {

// Each call builds a new context; the data manager is chosen by precedence: incognito gives an
// ephemeral one even when a user data folder is set, otherwise the folder is used, otherwise the
// runtime's defaults.
GObject* make_environment(const webkit_api& api, const environment_request& request,
                          bool incognito) {
  GObject* data_manager = nullptr;
  if (incognito) {
    data_manager =
        G_OBJECT(g_object_new(api.website_data_manager_get_type(), "is-ephemeral", TRUE, nullptr));
  } else if (request.user_data_folder) {
    // The whole profile, caches included, stays in the user data folder.
    const std::string data = request.user_data_folder->string();
    // For a user data folder /data, the profile goes to /data and its caches to /data/cache.
    const std::string cache = (*request.user_data_folder / "cache").string();
    data_manager =
        G_OBJECT(g_object_new(api.website_data_manager_get_type(), "base-data-directory",
                              data.c_str(), "base-cache-directory", cache.c_str(), nullptr));
  } else {
    data_manager = G_OBJECT(g_object_new(api.website_data_manager_get_type(), nullptr));
  }
  api.website_data_manager_set_itp_enabled(data_manager, request.tracking_prevention);
  GObject* context = G_OBJECT(
      g_object_new(api.web_context_get_type(), "website-data-manager", data_manager, nullptr));
  // The context holds the data manager, so our reference is dropped; the caller owns the returned
  // context.
  g_object_unref(data_manager);
  // Must precede the first web process of the context.
  api.web_context_set_sandbox_enabled(context, TRUE);
  if (!request.language.empty()) {
    // The runtime reads a null-terminated list; an empty language leaves the runtime's default
    // choice in place.
    const gchar* languages[] = {request.language.c_str(), nullptr};
    api.web_context_set_preferred_languages(context, languages);
  }
  return context;
}

GObject* make_settings(const webkit_api& api, const web_view_attributes& a,
                       const environment_request& environment) {
  // Playback needs a user gesture exactly when autoplay_without_gesture is off, and swipe gestures
  // for back and forward are always disabled.
  GObject* settings = G_OBJECT(g_object_new(
      api.settings_get_type(), "enable-developer-extras", a.devtools, "enable-javascript",
      a.script_enabled, "enable-back-forward-navigation-gestures", FALSE,
      "media-playback-requires-user-gesture", !environment.autoplay_without_gesture, nullptr));
  if (a.user_agent) g_object_set(settings, "user-agent", a.user_agent->c_str(), nullptr);
  choose_rendering(settings);
  return settings;
}

void on_web_view_close(GtkWidget* web_view, gpointer) {
  // A script's window.close() ends the page, not the window around it.
  gtk_widget_destroy(web_view);
}

// slot is the address of the window record's web_view field, cleared so later code sees the view
// as gone.
void on_web_view_destroyed(GtkWidget*, gpointer slot) { *static_cast<GtkWidget**>(slot) = nullptr; }

// Returning TRUE marks the destination as decided, so no other handler chooses one.
gboolean on_decide_destination(GObject* download, const gchar* suggested, gpointer self) {
  static_cast<gtk_platform*>(self)->choose_download_destination(download, suggested);
  return TRUE;
}

// Connected per download, as each download is a new object.
void on_download_started(GObject*, GObject* download, gpointer self) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), self);
}

// Callback for soup_message_headers_foreach, appending each name and value pair to the request's
// headers.
void add_header(const char* name, const char* value, gpointer headers) {
  static_cast<header_pairs*>(headers)->emplace_back(name, value);
}

}  // namespace

// Order matters: the context, content manager and policies must exist before the view is
// constructed, and scripts, the channel and the scheme are all in place before the first load, so
// the first page already sees them.
result<void> gtk_platform::create_web_view(window_id id, const web_view_setup& setup) {
  window_record* r = find(id);
  if (r == nullptr || r->window == nullptr) return make_error("the window is gone");
  if (!webkit_) return make_error("the web view runtime is not loaded");
  const webkit_api& api = *webkit_;
  const web_view_attributes& a = setup.attributes;

  GObject* context = make_environment(api, setup.environment, a.incognito);
  g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), this);
  GObject* content = G_OBJECT(g_object_new(api.user_content_manager_get_type(), nullptr));
  GObject* policies = G_OBJECT(
      setup.environment.autoplay_without_gesture
          ? g_object_new(api.website_policies_get_type(), "autoplay", autoplay_allow, nullptr)
          : g_object_new(api.website_policies_get_type(), nullptr));
  GtkWidget* web_view = GTK_WIDGET(g_object_new(api.web_view_get_type(), "web-context", context,
                                                "user-content-manager", content, "website-policies",
                                                policies, nullptr));
  // The view holds the policies, so our reference is dropped before the null check because neither
  // path needs it.
  g_object_unref(policies);
  // On failure nothing was stored in the record, so the content manager and context references are
  // released here.
  if (web_view == nullptr) {
    g_object_unref(content);
    g_object_unref(context);
    return make_error("webkit_web_view_new failed");
  }
  r->web_view = web_view;
  // The record keeps the context reference from make_environment.
  r->context = context;
  add_web_view_with_download_bar(r->window, web_view, context, api);
  g_signal_connect(web_view, "destroy", G_CALLBACK(on_web_view_destroyed), &r->web_view);

  GObject* settings = make_settings(api, a, setup.environment);
  g_object_set(web_view, "settings", settings, nullptr);
  g_object_unref(settings);

  g_signal_connect(web_view, "close", G_CALLBACK(on_web_view_close), nullptr);

  attach_browser_keys(api, r->window, web_view);
  open_new_windows_on_request(api, web_view);

  // Page scripts run in the page's own world, unlike the bridge, in every frame at document start;
  // source provides the null-terminated copy the runtime needs.
  for (std::string_view script : setup.scripts) {
    const std::string source(script);
    gpointer user_script = api.user_script_new(source.c_str(), injected_all_frames,
                                               inject_at_document_start, nullptr, nullptr);
    api.user_content_manager_add_script(content, user_script);
    api.user_script_unref(user_script);
  }
  if (auto joined = join_script_channel(content, r->window, web_view, setup); !joined) {
    g_object_unref(content);
    return joined.error();
  }
  // The view holds the content manager, so our reference goes on both paths.
  g_object_unref(content);

  // Secure and CORS-enabled, but not local: a local scheme loses the page's blob downloads and
  // the response headers the page can read.
  GObject* security = api.web_context_get_security_manager(context);
  api.security_manager_register_uri_scheme_as_secure(security, setup.scheme.c_str());
  api.security_manager_register_uri_scheme_as_cors_enabled(security, setup.scheme.c_str());
  // The scheme callback gets a raw pointer to the binding, so bindings_ keeps each one for the
  // platform's life at a stable address.
  auto& binding = bindings_.emplace_back(
      std::make_unique<scheme_binding>(scheme_binding{this, setup.requests}));
  api.web_context_register_uri_scheme(
      context, setup.scheme.c_str(),
      [](GObject* request, gpointer data) {
        auto* b = static_cast<scheme_binding*>(data);
        b->owner->take_request(request, b->sink);
      },
      binding.get(), nullptr);

  // Loaded last, once the scheme handler that may serve this address is registered.
  api.web_view_load_uri(G_OBJECT(web_view), a.url.c_str());

  if (!a.external_drops) gtk_drag_dest_unset(web_view);
  gtk_widget_show(web_view);
  gtk_widget_grab_focus(web_view);
  return {};
}

// Each request is referenced and filed under a fresh id before it is parsed, even when parsing
// fails, so complete_request or decline_request can finish it later by that id.
void gtk_platform::take_request(GObject* request, scheme_request_sink* sink) {
  const webkit_api& api = *webkit_;
  const request_id id = next_request_++;
  g_object_ref(request);
  requests_.emplace(id, request);

  scheme_request r;
  const gchar* uri = api.uri_scheme_request_get_uri(request);
  const gchar* method = api.uri_scheme_request_get_http_method(request);
  if (uri == nullptr || method == nullptr)
    return sink->request_arrived(id, make_error("the request has no address or method"));
  r.url = uri;
  r.method = method;
  if (auto* headers = api.uri_scheme_request_get_http_headers(request))
    api.soup_message_headers_foreach(headers, add_header, &r.headers);
  // The body is read in 1024-byte chunks until a read returns 0: 2500 bytes take reads of 1024,
  // 1024 and 452, then a fourth that returns 0.
  if (GInputStream* body = api.uri_scheme_request_get_http_body(request)) {
    guint8 buffer[1024];
    for (;;) {
      GError* error = nullptr;
      const gssize n = g_input_stream_read(body, buffer, sizeof buffer, nullptr, &error);
      if (n < 0) {
        const std::string message = error != nullptr ? error->message : "read failed";
        g_clear_error(&error);
        g_object_unref(body);
        return sink->request_arrived(id, make_error("cannot read the request body: " + message));
      }
      if (n == 0) break;
      r.body.insert(r.body.end(), buffer, buffer + n);
    }
    g_object_unref(body);
  }
  sink->request_arrived(id, std::move(r));
}

void gtk_platform::complete_request(request_id id, const scheme_response& response) {
  // Unknown or already finished ids are ignored, and erasing the entry first means a request is
  // finished at most once.
  auto it = requests_.find(id);
  if (it == requests_.end()) return;
  GObject* request = it->second;
  requests_.erase(it);
  const webkit_api& api = *webkit_;

  // The runtime reads the body from a stream over its own copy.
  GBytes* body = g_bytes_new(response.body.data(), response.body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
  g_bytes_unref(body);
  GObject* answer = api.uri_scheme_response_new(stream, static_cast<gint64>(response.body.size()));
  g_object_unref(stream);
  api.uri_scheme_response_set_status(answer, response.status, response.reason.c_str());
  // All headers are appended, but only one named exactly content-type, in lowercase, also sets the
  // response's content type.
  soup_headers* headers = api.soup_message_headers_new(soup_headers_response);
  for (const auto& [name, value] : response.headers) {
    api.soup_message_headers_append(headers, name.c_str(), value.c_str());
    if (name == "content-type") api.uri_scheme_response_set_content_type(answer, value.c_str());
  }
  api.uri_scheme_response_set_http_headers(answer, headers);
  api.uri_scheme_request_finish_with_response(request, answer);
  g_object_unref(answer);
  g_object_unref(request);
}

void gtk_platform::decline_request(request_id id) {
  auto it = requests_.find(id);
  if (it == requests_.end()) return;
  GObject* request = it->second;
  requests_.erase(it);
  // The runtime's request fails with a not-found error; the request is removed from requests_ and
  // our reference is released.
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no such address");
  webkit_->uri_scheme_request_finish_error(request, error);
  g_error_free(error);
  g_object_unref(request);
}

void gtk_platform::choose_download_destination(GObject* download, const char* suggested) {
  // The user's download directory is tried first when known, then home; writable_download_folder
  // chooses among them, and an error while creating that folder is ignored.
  const char* special = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  std::vector<std::filesystem::path> folders;
  if (special != nullptr) folders.emplace_back(special);
  folders.emplace_back(g_get_home_dir());
  const std::filesystem::path folder = writable_download_folder(folders);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // A name counts as taken when anything exists there, dangling symbolic links included, because
  // symlink_status does not follow the link.
  const std::filesystem::path target =
      free_download_path(folder, suggested != nullptr ? suggested : "", [](const auto& p) {
        std::error_code e;
        return std::filesystem::exists(std::filesystem::symlink_status(p, e));
      });
  // The runtime is given a file URI; when conversion fails, the plain path is passed instead.
  gchar* uri = g_filename_to_uri(target.c_str(), nullptr, nullptr);
  webkit_->download_set_destination(download, uri != nullptr ? uri : target.c_str());
  g_free(uri);
}

}  // namespace shell::gtk
