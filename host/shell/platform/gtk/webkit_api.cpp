// Looks the runtime's functions up with dlopen and dlsym.
#include "webkit_api.hpp"

#include <dlfcn.h>

#include <string>

namespace shell::gtk {

namespace {

// Reads function pointers from one library and remembers whether any lookup failed; a miss leaves
// a null slot, and later reads still run.
class symbol_reader {
 public:
  explicit symbol_reader(void* library) : library_(library) {}

  template <class Function>
  void read(Function*& slot, const char* name) {
    void* symbol = dlsym(library_, name);
    if (symbol == nullptr) complete_ = false;
    // dlsym hands out functions as object pointers; POSIX guarantees the round trip.
    slot = reinterpret_cast<Function*>(symbol);
  }

  bool complete() const noexcept { return complete_; }

 private:
  void* library_;
  bool complete_ = true;
};

}  // namespace

std::optional<webkit_api> load_webkit(const std::optional<std::filesystem::path>& folder) {
  // With a folder, webkit_library is loaded from inside it; without one, the dynamic loader's
  // search path decides.
  const std::string file = folder ? (*folder / webkit_library).string() : webkit_library;
  // Kept loaded for the rest of the process: the web views live as long as it does.
  void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  // A library that cannot be opened yields nullopt before any symbol is read.
  if (library == nullptr) return std::nullopt;

  // Value-initialised, so every pointer starts null before its lookup.
  webkit_api api{};
  symbol_reader r(library);
  r.read(api.web_view_get_type, "webkit_web_view_get_type");
  r.read(api.web_context_get_type, "webkit_web_context_get_type");
  r.read(api.website_data_manager_get_type, "webkit_website_data_manager_get_type");
  r.read(api.settings_get_type, "webkit_settings_get_type");
  r.read(api.user_content_manager_get_type, "webkit_user_content_manager_get_type");
  r.read(api.website_policies_get_type, "webkit_website_policies_get_type");
  r.read(api.get_major_version, "webkit_get_major_version");
  r.read(api.get_minor_version, "webkit_get_minor_version");
  r.read(api.web_context_set_sandbox_enabled, "webkit_web_context_set_sandbox_enabled");
  r.read(api.web_context_set_preferred_languages, "webkit_web_context_set_preferred_languages");
  r.read(api.web_context_get_security_manager, "webkit_web_context_get_security_manager");
  r.read(api.web_context_register_uri_scheme, "webkit_web_context_register_uri_scheme");
  r.read(api.security_manager_register_uri_scheme_as_secure,
         "webkit_security_manager_register_uri_scheme_as_secure");
  r.read(api.security_manager_register_uri_scheme_as_cors_enabled,
         "webkit_security_manager_register_uri_scheme_as_cors_enabled");
  r.read(api.website_data_manager_set_itp_enabled, "webkit_website_data_manager_set_itp_enabled");
  r.read(api.user_script_new, "webkit_user_script_new");
  r.read(api.user_script_unref, "webkit_user_script_unref");
  r.read(api.user_content_manager_add_script, "webkit_user_content_manager_add_script");
  r.read(api.web_view_load_uri, "webkit_web_view_load_uri");
  r.read(api.uri_scheme_request_get_uri, "webkit_uri_scheme_request_get_uri");
  r.read(api.uri_scheme_request_get_http_method, "webkit_uri_scheme_request_get_http_method");
  r.read(api.uri_scheme_request_get_http_headers, "webkit_uri_scheme_request_get_http_headers");
  r.read(api.uri_scheme_request_get_http_body, "webkit_uri_scheme_request_get_http_body");
  r.read(api.uri_scheme_request_finish_with_response,
         "webkit_uri_scheme_request_finish_with_response");
  r.read(api.uri_scheme_request_finish_error, "webkit_uri_scheme_request_finish_error");
  r.read(api.uri_scheme_response_new, "webkit_uri_scheme_response_new");
  r.read(api.uri_scheme_response_set_status, "webkit_uri_scheme_response_set_status");
  r.read(api.uri_scheme_response_set_content_type, "webkit_uri_scheme_response_set_content_type");
  r.read(api.uri_scheme_response_set_http_headers, "webkit_uri_scheme_response_set_http_headers");
  r.read(api.download_set_destination, "webkit_download_set_destination");
  r.read(api.download_get_destination, "webkit_download_get_destination");
  r.read(api.download_cancel, "webkit_download_cancel");

  r.read(api.web_view_reload, "webkit_web_view_reload");
  r.read(api.web_view_reload_bypass_cache, "webkit_web_view_reload_bypass_cache");
  r.read(api.print_operation_new, "webkit_print_operation_new");
  r.read(api.print_operation_run_dialog, "webkit_print_operation_run_dialog");
  r.read(api.web_view_get_window_properties, "webkit_web_view_get_window_properties");
  r.read(api.web_view_get_settings, "webkit_web_view_get_settings");
  r.read(api.web_view_get_website_policies, "webkit_web_view_get_website_policies");

  // The soup header functions are looked up through the web view library's handle, since dlsym
  // with a handle also searches the libraries it depends on.
  r.read(api.soup_message_headers_new, "soup_message_headers_new");
  r.read(api.soup_message_headers_append, "soup_message_headers_append");
  r.read(api.soup_message_headers_foreach, "soup_message_headers_foreach");
  r.read(api.soup_message_headers_unref, "soup_message_headers_unref");
  // Every symbol must resolve: otherwise the library is closed again and no partly filled table is
  // returned.
  if (!r.complete()) {
    dlclose(library);
    return std::nullopt;
  }
  return api;
}

}  // namespace shell::gtk
