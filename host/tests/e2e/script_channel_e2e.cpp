// The script message channel in the real web view: a probe page calls host commands from the
// main window and the program's own origin, from another window, from another origin and from
// a frame of another origin; the workbench page runs with every command refused.
// Run under a display (the test wraps it in xvfb-run).
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <fstream>
#include <sstream>

#include "permission_data.hpp"
#include "script_channel.hpp"
#include "shell/global_script.hpp"

namespace shell::gtk {
namespace {

// Reads the whole file in binary; a file that cannot be opened yields an empty string, which then
// becomes an empty page.
std::string read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Serves the probe at /probe and the workbench page at /page, on both schemes.
void serve(WebKitURISchemeRequest* request, gpointer) {
  // Both files are read once, on the first request, and shared by every later request on either
  // scheme.
  static const std::string probe = read_file(TERVALO_PROBE_FILE);
  static const std::string page = read_file(TERVALO_PAGE_FILE);
  const std::string path = webkit_uri_scheme_request_get_path(request);
  // Any path other than exactly "/page" gets the probe, so "/probe" and "/x" both answer with it.
  const std::string& body = path == "/page" ? page : probe;
  // The bytes are copied so the stream owns its own buffer, freed with g_free when the stream
  // goes.
  GInputStream* stream = g_memory_input_stream_new_from_data(
      g_memdup2(body.data(), body.size()), static_cast<gssize>(body.size()), g_free);
  webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(body.size()), "text/html");
  g_object_unref(stream);
}

// Collects errors of the page before any of its own script runs.
constexpr const char* error_collector =
    "window.__errors = [];"
    "window.addEventListener('error', function (e) { window.__errors.push(String(e.message)); });";

class channel_e2e : public ::testing::Test {
 protected:
  // Runs once for the suite: both schemes are served by the same function on the default context
  // and marked secure, so the same pages can be loaded from two different origins.
  static void SetUpTestSuite() {
    gtk_init(nullptr, nullptr);
    WebKitWebContext* context = webkit_web_context_get_default();
    for (const char* scheme : {"tervalo", "elsewhere"}) {
      webkit_web_context_register_uri_scheme(context, scheme, serve, nullptr, nullptr);
      webkit_security_manager_register_uri_scheme_as_secure(
          webkit_web_context_get_security_manager(context), scheme);
    }
    auto made = script_channel::create();
    ASSERT_TRUE(made) << made.error().message;
    // Released from its owner so no destructor runs it down at the end of the suite.
    gtk_channel = std::move(made).value().release();
  }

  // Closes the test's windows while the message channels their records name still exist.
  ~channel_e2e() override {
    // The destructor body runs before the members are destroyed, which is what keeps allowing and
    // refusing alive while the windows close.
    for (GtkWidget* window : windows_) gtk_widget_destroy(window);
  }

  // A window with the shell's scripts and the channel, labelled as given.
  WebKitWebView* open_window(const std::string& label, message_channel& channel) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), ("probe " + label).c_str());
    gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    const std::string global(global_script());
    // The error collector is added first, so errors thrown while the global script itself runs are
    // recorded too; both go into every frame, which the frame lines of the probe rely on.
    for (const char* source : {error_collector, global.c_str()}) {
      WebKitUserScript* script =
          webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                 WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
      webkit_user_content_manager_add_script(content, script);
      webkit_user_script_unref(script);
    }
    GtkWidget* view =
        GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content, nullptr));
    // From here the view's reference keeps the content manager alive, and attach below still uses
    // it.
    g_object_unref(content);
    gtk_container_add(GTK_CONTAINER(window), view);
    gtk_widget_show_all(window);
    windows_.push_back(window);
    // A failed attach is recorded as a test failure, but the view is still returned so the test
    // goes on and its report shows what broke.
    auto attached = gtk_channel->attach(G_OBJECT(content), window, view, label, channel);
    EXPECT_TRUE(attached) << attached.error().message;
    return WEBKIT_WEB_VIEW(view);
  }

  // Loads the address and waits until the title says "done", or without a title until the load
  // has finished; then returns what the script gives.
  static std::string load_and_read(WebKitWebView* view, const char* uri, const char* script,
                                   const char* until_title = "done") {
    // Shared by pointer with all three callbacks; it lives on this stack frame, which outlasts
    // both runs of the loop.
    struct wait {
      GMainLoop* loop;
      const char* title;
      bool reached;
      std::string value;
    } w{g_main_loop_new(nullptr, FALSE), until_title, false, {}};
    const gulong on_title = g_signal_connect(
        view, "notify::title", G_CALLBACK(+[](WebKitWebView* v, GParamSpec*, gpointer data) {
          auto* self = static_cast<wait*>(data);
          const char* title = webkit_web_view_get_title(v);
          // Only a matching title ends the wait; with title null this handler never fires the
          // quit.
          if (self->title && title && std::string_view(self->title) == title) {
            self->reached = true;
            g_main_loop_quit(self->loop);
          }
        }),
        &w);
    const gulong on_load = g_signal_connect(
        view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
          auto* self = static_cast<wait*>(data);
          // Used only when no title was asked for: the first finished load ends the wait.
          if (!self->title && event == WEBKIT_LOAD_FINISHED) {
            self->reached = true;
            g_main_loop_quit(self->loop);
          }
        }),
        &w);
    // After 30 seconds the loop quits with reached still false.
    const guint timeout = g_timeout_add_seconds(
        30,
        +[](gpointer loop) {
          g_main_loop_quit(static_cast<GMainLoop*>(loop));
          return FALSE;
        },
        w.loop);
    webkit_web_view_load_uri(view, uri);
    g_main_loop_run(w.loop);
    g_source_remove(timeout);
    g_signal_handler_disconnect(view, on_title);
    g_signal_handler_disconnect(view, on_load);
    // On a timeout the returned text names the address, so the caller's expectations fail and show
    // it.
    if (!w.reached) {
      g_main_loop_unref(w.loop);
      return std::string("timed out loading ") + uri;
    }
    // A length of -1 means the script is read up to its terminating nul; the same loop is run
    // again until the callback quits it.
    webkit_web_view_evaluate_javascript(
        view, script, -1, nullptr, nullptr, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
          auto* self = static_cast<wait*>(data);
          GError* error = nullptr;
          JSCValue* value =
              webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
          if (value) {
            char* text = jsc_value_to_string(value);
            self->value = text;
            g_free(text);
            g_object_unref(value);
          } else {
            // A failed evaluation also becomes the returned text, so a check on the report shows
            // the script's error.
            self->value = std::string("script failed: ") + error->message;
            g_error_free(error);
          }
          g_main_loop_quit(self->loop);
        },
        &w);
    g_main_loop_run(w.loop);
    g_main_loop_unref(w.loop);
    return w.value;
  }

  // Each line is searched for anywhere in the report; their order is not checked.
  static void expect_lines(const std::string& report, std::initializer_list<const char*> lines) {
    for (const char* line : lines) {
      EXPECT_NE(report.find(line), std::string::npos) << "missing: " << line << "\nin:\n" << report;
    }
  }

  static permission_set real_permissions() {
    auto built = build_permission_set(tervalo::permission_manifests(), tervalo::main_capability());
    return std::move(built).value();
  }

  // Lives as long as the process: the runtime keeps the records' signal handlers.
  static inline script_channel* gtk_channel = nullptr;
  // The two channels differ only in their permission set; origin and application facts are the
  // same, so any difference in what a page sees comes from the refusals alone.
  const permission_set permissions = real_permissions();
  const permission_set nothing_allowed;
  const application_facts app{"Tervalo", "1.0.0", "rs.tervalo.test", "deb"};
  message_channel allowing{permissions, "tervalo://localhost", app};
  message_channel refusing{nothing_allowed, "tervalo://localhost", app};
  std::vector<GtkWidget*> windows_;
};

TEST_F(channel_e2e, allows_only_the_main_window_on_the_private_origin) {
  ASSERT_TRUE(gtk_channel);
  // Both windows use the allowing channel, so the refusals in the other window come from its
  // label, not from its set.
  WebKitWebView* main_view = open_window("main", allowing);
  WebKitWebView* other_view = open_window("other", allowing);

  const std::string main_report =
      load_and_read(main_view, "tervalo://localhost/probe", "window.report");
  expect_lines(main_report,
               {"raw=undefined", "name=ok:\"Tervalo\"", "caption=ok:\"probe main\"",
                "list=ok:[\"main\",\"other\"]",
                "retitle=error:command \"window/caption-write\" refused: it is not in the "
                "permission set",
                "unknown=error:command \"nothing/at-all\" refused",
                "image=error:command \"image/blank\" is not available on this platform",
                "event={\"n\":7}", "deep=error:malformed call: the message is nested too deeply",
                "joined=ok:\"izbor.json\"",
                "frame=error:command \"app/product-name\" refused: it is not allowed to "
                "content from \"null\""});

  const std::string other_report =
      load_and_read(other_view, "tervalo://localhost/probe", "window.report");
  expect_lines(other_report,
               {"name=error:command \"app/product-name\" refused: it is not allowed in "
                "window \"other\"",
                "caption=error:", "event=\"error:command \\\"event/subscribe\\\" refused"});

  // Loaded into the main window, so the label is still "main" and only the origin differs from the
  // first report.
  const std::string elsewhere_report =
      load_and_read(main_view, "elsewhere://far/probe", "window.report");
  expect_lines(elsewhere_report,
               {"name=error:command \"app/product-name\" refused: it is not allowed to "
                "content from \"elsewhere://far\"",
                "caption=error:", "frame=error:"});
}

// The page calls no host command, so refusing all of them changes nothing it does.
TEST_F(channel_e2e, the_page_runs_the_same_with_every_command_refused) {
  ASSERT_TRUE(gtk_channel);
  // Adds a criterion through the set-up screen's own inline handler where the page has one.
  constexpr const char* drive_and_read =
      "(function () {"
      "  var field = document.getElementById('newCrit');"
      "  if (field && field.nextElementSibling) {"
      "    field.value = 'Cena'; field.nextElementSibling.click();"
      "  }"
      "  return JSON.stringify({errors: window.__errors, shell: typeof window.__ORVANE__,"
      "                         markup: document.body.outerHTML});"
      "})()";
  // A null title waits for the finished load, since the page does not set its title to "done".
  const std::string refused = load_and_read(open_window("main", refusing),
                                            "tervalo://localhost/page", drive_and_read, nullptr);
  const std::string allowed = load_and_read(open_window("main", allowing),
                                            "tervalo://localhost/page", drive_and_read, nullptr);
  EXPECT_NE(refused.find("\"errors\":[]"), std::string::npos) << refused.substr(0, 400);
  EXPECT_NE(refused.find("\"shell\":\"object\""), std::string::npos) << refused.substr(0, 400);
  EXPECT_NE(refused.find("<nav"), std::string::npos) << refused.substr(0, 400);
  // Beyond the three checks above, the whole result, errors and markup included, must match
  // between the two channels byte for byte.
  EXPECT_EQ(refused, allowed);
}

}  // namespace
}  // namespace shell::gtk
