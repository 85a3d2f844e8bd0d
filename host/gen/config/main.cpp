// Build-time generator: reads the application configuration (JSON), refuses unknown keys and
// values of the wrong kind, and writes the C++ that builds the configuration's parts.
//
//   config --input app.json --output config.cpp
#include <cstdio>
#include <fstream>
#include <string>

#include "common/cpp_writer.hpp"
#include "json_reader.hpp"

namespace {

using gen::json;
using gen::json_reader;

std::string identity(json_reader& r) {
  return gen::record("shell::app_identity", {{"product_name", r.text("productName")},
                                             {"version", r.text("version")},
                                             {"identifier", r.text("identifier")}});
}

// Either true/false or a margin {"width", "height"}.
std::string prevent_overflow(json_reader& w) {
  const char* key = "preventOverflow";
  if (w.is_null(key)) return w.none(key);
  const json* v = w.take(key);
  if (v == nullptr) return "std::nullopt";
  if (v->is_boolean())
    return std::string("shell::overflow_guard{") + (v->get<bool>() ? "true" : "false") + "}";
  json_reader margin(*v, w.path_of(key), w.sink());
  return "shell::overflow_guard{" +
         gen::record("shell::logical_size",
                     {{"width", margin.number("width")}, {"height", margin.number("height")}}) +
         "}";
}

std::string position(json_reader& w, const char* key) {
  if (w.is_null(key)) return w.none(key);
  json_reader p = w.object(key);
  return gen::record("shell::logical_position", {{"x", p.number("x")}, {"y", p.number("y")}});
}

std::string window_effects(json_reader& w) {
  const char* key = "windowEffects";
  if (w.is_null(key)) return w.none(key);
  json_reader e = w.object(key);
  return gen::record("shell::window_effects", {{"effects", e.text_list("effects")},
                                               {"state", e.opt_text("state")},
                                               {"radius", e.opt_number("radius")},
                                               {"color", e.opt_colour("color")}});
}

// The label, the page address and the title are made first, as owned texts; then the record.
std::string window(const json& value, const std::string& path, gen::errors& errs) {
  json_reader w(value, path, errs);
  const std::string label = w.text("label");
  const std::string title = w.text("title");
  std::string url_kind = "shell::page_address::kind::app_path";
  std::string url = "{}";
  if (const json* u = w.take("url"); u != nullptr) {
    if (!u->is_string()) {
      w.error(w.path_of("url") + ": expected a text");
    } else {
      const std::string address = u->get<std::string>();
      if (address.find("://") != std::string::npos)
        url_kind = "shell::page_address::kind::external_url";
      url = gen::cpp_text(address);
    }
  }
  const std::string record = gen::record(
      "shell::window_config",
      {
          {"label", "std::move(label)"},
          {"create", w.flag("create")},
          {"url", "shell::page_address{" + url_kind + ", std::move(url)}"},
          {"user_agent", w.opt_text("userAgent")},
          {"drag_drop_enabled", w.flag("dragDropEnabled")},
          {"center", w.flag("center")},
          {"x", w.opt_number("x")},
          {"y", w.opt_number("y")},
          {"width", w.number("width")},
          {"height", w.number("height")},
          {"min_width", w.opt_number("minWidth")},
          {"min_height", w.opt_number("minHeight")},
          {"max_width", w.opt_number("maxWidth")},
          {"max_height", w.opt_number("maxHeight")},
          {"prevent_overflow", prevent_overflow(w)},
          {"resizable", w.flag("resizable")},
          {"maximizable", w.flag("maximizable")},
          {"minimizable", w.flag("minimizable")},
          {"closable", w.flag("closable")},
          {"title", "std::move(title)"},
          {"fullscreen", w.flag("fullscreen")},
          {"focus", w.flag("focus")},
          {"focusable", w.flag("focusable")},
          {"transparent", w.flag("transparent")},
          {"maximized", w.flag("maximized")},
          {"visible", w.flag("visible")},
          {"decorations", w.flag("decorations")},
          {"always_on_bottom", w.flag("alwaysOnBottom")},
          {"always_on_top", w.flag("alwaysOnTop")},
          {"visible_on_all_workspaces", w.flag("visibleOnAllWorkspaces")},
          {"content_protected", w.flag("contentProtected")},
          {"skip_taskbar", w.flag("skipTaskbar")},
          {"window_classname", w.opt_text("windowClassname")},
          {"theme", w.opt_choice("theme", {{"light", "shell::window_theme::light"},
                                           {"dark", "shell::window_theme::dark"}})},
          {"title_bar_style",
           w.choice("titleBarStyle", {{"visible", "shell::title_bar_style::visible"},
                                      {"transparent", "shell::title_bar_style::transparent"},
                                      {"overlay", "shell::title_bar_style::overlay"}})},
          {"traffic_light_position", position(w, "trafficLightPosition")},
          {"hidden_title", w.flag("hiddenTitle")},
          {"accept_first_mouse", w.flag("acceptFirstMouse")},
          {"tabbing_identifier", w.opt_text("tabbingIdentifier")},
          {"additional_browser_args", w.opt_text("additionalBrowserArgs")},
          {"shadow", w.flag("shadow")},
          {"window_effects", window_effects(w)},
          {"incognito", w.flag("incognito")},
          {"parent", w.opt_text("parent")},
          {"proxy_url", w.opt_text("proxyUrl")},
          {"zoom_hotkeys_enabled", w.flag("zoomHotkeysEnabled")},
          {"browser_extensions_enabled", w.flag("browserExtensionsEnabled")},
          {"use_https_scheme", w.flag("useHttpsScheme")},
          {"devtools", w.opt_flag("devtools")},
          {"background_color", w.opt_colour("backgroundColor")},
          {"background_throttling",
           w.opt_choice("backgroundThrottling",
                        {{"disabled", "shell::background_throttling::disabled"},
                         {"suspend", "shell::background_throttling::suspend"},
                         {"throttle", "shell::background_throttling::throttle"}})},
          {"javascript_disabled", w.flag("javascriptDisabled")},
          {"allow_link_preview", w.flag("allowLinkPreview")},
          {"disable_input_accessory_view", w.flag("disableInputAccessoryView")},
          {"data_directory", w.opt_text("dataDirectory")},
          {"data_store_identifier",
           w.opt_byte_array("dataStoreIdentifier", 16, "shell::data_store_identifier")},
          {"scroll_bar_style",
           w.choice("scrollBarStyle",
                    {{"default", "shell::scroll_bar_style::standard"},
                     {"fluentOverlay", "shell::scroll_bar_style::fluent_overlay"}})},
          {"activity_name", w.opt_text("activityName")},
          {"created_by_activity_name", w.opt_text("createdByActivityName")},
          {"requested_by_scene_identifier", w.opt_text("requestedBySceneIdentifier")},
          {"general_autofill_enabled", w.flag("generalAutofillEnabled")},
      });
  return "  {\n    std::string label = " + label + ";\n    std::string url = " + url +
         ";\n    std::string title = " + title + ";\n    list.push_back(" + record + ");\n  }\n";
}

std::string windows(json_reader& app) {
  std::string body =
      "std::vector<shell::window_config> windows() {\n"
      "  std::vector<shell::window_config> list;\n";
  const json* list = app.take("windows");
  if (list != nullptr && !list->is_array()) app.error(app.path_of("windows") + ": expected a list");
  if (list != nullptr && list->is_array())
    for (std::size_t i = 0; i < list->size(); ++i)
      body +=
          window((*list)[i], app.path_of("windows") + "[" + std::to_string(i) + "]", app.sink());
  return body + "  return list;\n}\n";
}

std::string headers(json_reader& s) {
  const char* key = "headers";
  if (s.is_null(key)) return s.none(key);
  const json* v = s.take(key);
  if (v == nullptr) return "std::nullopt";
  if (!v->is_object()) {
    s.error(s.path_of(key) + ": expected an object of texts");
    return "std::nullopt";
  }
  std::string out = "shell::header_list{";
  for (const auto& item : v->items()) {
    if (!item.value().is_string()) {
      s.error(s.path_of(key) + "." + item.key() + ": expected a text");
      continue;
    }
    out += "{" + gen::cpp_text(item.key()) + ", " + gen::cpp_text(item.value().get<std::string>()) +
           "}, ";
  }
  return out + "}";
}

std::string security(json_reader& app) {
  json_reader s = app.object("security");
  json_reader asset = s.object("assetProtocol");
  const std::string asset_protocol = gen::record(
      "shell::asset_protocol_settings",
      {{"enabled", asset.flag("enabled")}, {"allowed_paths", asset.text_list("allowedPaths")}});
  return "shell::security_settings security() {\n  return " +
         gen::record(
             "shell::security_settings",
             {{"content_security_policy", s.opt_text("contentSecurityPolicy")},
              {"dev_content_security_policy", s.opt_text("devContentSecurityPolicy")},
              {"policy_left_unmodified", s.flag("policyLeftUnmodified")},
              {"freeze_prototype", s.flag("freezePrototype")},
              {"asset_protocol", asset_protocol},
              {"pattern", s.choice("pattern", {{"brownfield", "shell::script_pattern::brownfield"},
                                               {"isolation", "shell::script_pattern::isolation"}})},
              {"capabilities", s.text_list("capabilities")},
              {"headers", headers(s)}}) +
         ";\n}\n";
}

std::string build(json_reader& root) {
  json_reader b = root.object("build");
  return "shell::build_settings build() {\n  return " +
         gen::record("shell::build_settings",
                     {{"frontend_directory", b.opt_text("frontendDirectory")},
                      {"development_url", b.opt_text("developmentUrl")}}) +
         ";\n}\n";
}

// "all", or a list of package kinds.
std::string targets(json_reader& b) {
  const json* v = b.take("targets");
  if (v != nullptr && v->is_string() && v->get<std::string>() == "all")
    return "std::vector<std::string>{}";
  if (v != nullptr && !v->is_array()) {
    b.error(b.path_of("targets") + ": expected \"all\" or a list of texts");
    return "{}";
  }
  std::string out = "std::vector<std::string>{";
  if (v != nullptr)
    for (const auto& item : *v) {
      if (!item.is_string() || item.get<std::string>().empty()) {
        b.error(b.path_of("targets") + ": expected \"all\" or a list of texts");
        continue;
      }
      out += gen::cpp_text(item.get<std::string>()) + ", ";
    }
  return out + "}";
}

std::string bundle(json_reader& root) {
  json_reader b = root.object("bundle");
  const std::string icon = b.text_list("icon");
  std::string windows_part;
  {
    json_reader w = b.object("windows");
    json_reader mode = w.object("webViewInstallMode");
    const std::string install = gen::record(
        "shell::web_view_install_mode",
        {{"kind",
          mode.choice(
              "kind",
              {{"downloadBootstrapper", "shell::web_view_install_kind::download_bootstrapper"},
               {"embedBootstrapper", "shell::web_view_install_kind::embed_bootstrapper"},
               {"offlineInstaller", "shell::web_view_install_kind::offline_installer"},
               {"fixedRuntime", "shell::web_view_install_kind::fixed_runtime"},
               {"skip", "shell::web_view_install_kind::skip"}})},
         {"silent", mode.flag("silent")},
         {"fixed_runtime_path", mode.opt_text("fixedRuntimePath")}});
    windows_part = gen::record("shell::windows_bundle_settings",
                               {{"digest_algorithm", w.opt_text("digestAlgorithm")},
                                {"certificate_thumbprint", w.opt_text("certificateThumbprint")},
                                {"timestamp_url", w.opt_text("timestampUrl")},
                                {"timestamp_protocol", w.flag("timestampProtocol")},
                                {"web_view_install", install},
                                {"allow_downgrades", w.flag("allowDowngrades")},
                                {"sign_command", w.opt_text("signCommand")}});
  }
  // The icon paths are made first, as the bundle settings begin with them.
  return "shell::bundle_settings bundle() {\n  std::vector<std::string> icon = " + icon +
         ";\n  return " +
         gen::record("shell::bundle_settings",
                     {{"active", b.flag("active")},
                      {"icon", "std::move(icon)"},
                      {"targets", targets(b)},
                      {"create_updater_artifacts", b.flag("createUpdaterArtifacts")},
                      {"publisher", b.opt_text("publisher")},
                      {"homepage", b.opt_text("homepage")},
                      {"category", b.opt_text("category")},
                      {"short_description", b.opt_text("shortDescription")},
                      {"long_description", b.opt_text("longDescription")},
                      {"copyright", b.opt_text("copyright")},
                      {"license", b.opt_text("license")},
                      {"resources", b.text_list("resources")},
                      {"file_associations", b.text_list("fileAssociations")},
                      {"external_programs", b.text_list("externalPrograms")},
                      {"use_local_tools_dir", b.flag("useLocalToolsDir")},
                      {"windows", windows_part}}) +
         ";\n}\n";
}

std::string plugins(json_reader& root) {
  const json* v = root.take("plugins");
  if (v != nullptr && !v->is_object()) root.error(root.path_of("plugins") + ": expected an object");
  std::string out = "std::vector<std::pair<std::string, std::string>> plugins() {\n  return {";
  if (v != nullptr && v->is_object())
    for (const auto& item : v->items())
      out += "{" + gen::cpp_text(item.key()) + ", " + gen::cpp_text(item.value().dump()) + "}, ";
  return out + "};\n}\n";
}

// A text kept in read-only data and handed out as a view.
std::string constant_text(json_reader& r, const char* key, const char* function) {
  const json* v = r.take(key);
  std::string text;
  if (v != nullptr && v->is_string()) {
    text = v->get<std::string>();
  } else if (v != nullptr) {
    r.error(r.path_of(key) + ": expected a text");
  }
  return "std::string_view " + std::string(function) + "() noexcept {\n  return {" +
         gen::cpp_string_literal(text) + ", " + std::to_string(text.size()) + "};\n}\n";
}

shell::result<std::string> generate(const json& config) {
  gen::errors errs;
  std::string code;
  {
    json_reader root(config, "config", errs);
    {
      json_reader id = root.object("identity");
      code += "shell::app_identity identity() {\n  return " + identity(id) + ";\n}\n\n";
      code += constant_text(id, "version", "version_text") + "\n";
    }
    {
      json_reader app = root.object("app");
      code += windows(app) + "\n" + security(app) + "\n";
      code += "bool global_script_interface() noexcept { return " +
              app.flag("globalScriptInterface") + "; }\n\n";
    }
    code += build(root) + "\n" + bundle(root) + "\n" + plugins(root) + "\n";
    {
      json_reader package = root.object("package");
      code += constant_text(package, "description", "package_description") + "\n";
      code += constant_text(package, "name", "package_name") + "\n";
    }
  }
  if (!errs.empty()) {
    std::string message;
    for (const auto& e : errs) message += "\n  " + e;
    return shell::make_error("configuration rejected:" + message);
  }
  return "// Generated by the config generator from the application configuration; do not edit.\n"
         "#include \"config.hpp\"\n\n#include <utility>\n\n" +
         gen::in_namespace("tervalo::config", code);
}

}  // namespace

int main(int argc, char** argv) {
  std::string input, output;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--input")
      input = argv[i + 1];
    else if (flag == "--output")
      output = argv[i + 1];
  }
  if (input.empty() || output.empty()) {
    std::fprintf(stderr, "config: usage: config --input app.json --output config.cpp\n");
    return 2;
  }
  auto text = gen::read_file(input);
  if (!text) {
    std::fprintf(stderr, "config: %s\n", text.error().message.c_str());
    return 1;
  }
  const json config = json::parse(*text, nullptr, false);
  if (config.is_discarded()) {
    std::fprintf(stderr, "config: %s is not valid JSON\n", input.c_str());
    return 1;
  }
  auto code = generate(config);
  if (!code) {
    std::fprintf(stderr, "config: %s: %s\n", input.c_str(), code.error().message.c_str());
    return 1;
  }
  if (auto w = gen::write_file(output, *code); !w) {
    std::fprintf(stderr, "config: %s\n", w.error().message.c_str());
    return 1;
  }
  return 0;
}
