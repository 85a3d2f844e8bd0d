// Builds the environment request and prepares the user data folder.
#include "shell/environment_request.hpp"

#include <system_error>

namespace shell {

namespace {

// Holds the scheme without "://" and the host-and-port part, for example "socks5" and
// "proxy:1080".
struct proxy_address {
  std::string kind;
  std::string host_and_port;
};

// "http://host:port" or "socks5://host:port"; anything else is no proxy the web view can use.
std::optional<proxy_address> parse_proxy(std::string_view url) {
  for (std::string_view scheme : {std::string_view("http"), std::string_view("socks5")}) {
    std::string prefix(scheme);
    prefix += "://";
    // The scheme match is case-sensitive. A URL with neither prefix falls through to nullopt.
    if (url.substr(0, prefix.size()) != prefix) continue;
    std::string_view rest = url.substr(prefix.size());
    rest = rest.substr(0, rest.find('/'));
    const auto colon = rest.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == rest.size()) return {};
    return proxy_address{std::string(scheme), std::string(rest)};
  }
  return std::nullopt;
}

}  // namespace

std::string browser_arguments(const window_config& config) {
  // An explicit argument string replaces everything below, the proxy setting included.
  if (config.additional_browser_args) return *config.additional_browser_args;
  std::string args = "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection";
  args += " --autoplay-policy=no-user-gesture-required";
  if (config.proxy_url) {
    // A proxy URL that does not parse is left out without any error.
    if (auto proxy = parse_proxy(*config.proxy_url))
      args += " --proxy-server=" + proxy->kind + "://" + proxy->host_and_port;
  }
  return args;
}

std::string language_tag_from_locale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  std::string_view modifier;
  // Trace for "sr_RS.UTF-8@latin": the modifier is "latin", dropping the codeset leaves "sr_RS",
  // and the tag becomes "sr-Latn-RS".
  if (auto at = locale.find('@'); at != std::string_view::npos) {
    modifier = locale.substr(at + 1);
    locale = locale.substr(0, at);
  }
  locale = locale.substr(0, locale.find('.'));
  // The C and POSIX locales name no language, so an empty tag is returned.
  if (locale.empty() || locale == "C" || locale == "POSIX") return {};
  std::string_view language = locale.substr(0, locale.find('_'));
  std::string tag(language);
  if (modifier == "latin") tag += "-Latn";
  if (modifier == "cyrillic") tag += "-Cyrl";
  if (auto underscore = locale.find('_'); underscore != std::string_view::npos) {
    tag += '-';
    // The territory is copied as written, with no change of case.
    tag += locale.substr(underscore + 1);
  }
  return tag;
}

environment_request make_environment_request(std::optional<std::filesystem::path> user_data_folder,
                                             const window_config& config, std::string language) {
  environment_request request;
  request.user_data_folder = std::move(user_data_folder);
  request.browser_arguments = browser_arguments(config);
  request.language = std::move(language);
  request.target_version = std::string(target_runtime_version);
  request.tracking_prevention = true;
  request.extensions = config.browser_extensions_enabled;
  request.scroll_bar_style = config.scroll_bar_style;
  request.autoplay_without_gesture = true;
  return request;
}

result<std::optional<std::filesystem::path>> prepare_user_data_folder(
    const window_config& config, std::string_view identifier,
    const std::optional<std::filesystem::path>& local_app_data) {
  std::filesystem::path folder;
  if (config.data_directory) {
    folder = *config.data_directory;
  } else {
    // With no configured folder and no local app data the result is success with no folder, not an
    // error.
    if (!local_app_data) return std::optional<std::filesystem::path>{};
    folder = *local_app_data / std::string(identifier);
  }
  // Whatever already stands there is left as it is.
  std::error_code ec;
  if (std::filesystem::exists(folder, ec)) return std::optional<std::filesystem::path>{folder};
  // If exists itself failed, it returned false with ec set. create_directories then sets or clears
  // ec by its own outcome, so only its error is reported.
  std::filesystem::create_directories(folder, ec);
  if (ec) return make_error(ec.message());
  return std::optional<std::filesystem::path>{folder};
}

}  // namespace shell
