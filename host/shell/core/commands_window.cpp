// Window and web view queries, answered from what the platform layer reports.
#include <array>
#include <cmath>

#include "command_args.hpp"

namespace shell::commands {
namespace {

// Turns a logical point into physical pixels by multiplying by the scale and rounding; for example
// x 100.4 at scale 1.5 gives 150.6, reported as 151.
script_value physical(point p, double scale) {
  return script_object{{"x", std::round(p.x * scale)}, {"y", std::round(p.y * scale)}};
}

script_value physical(extent e, double scale) {
  return script_object{{"width", std::round(e.width * scale)},
                       {"height", std::round(e.height * scale)}};
}

// An absent monitor becomes null; position and size are converted with the monitor's own scale,
// while scale itself is reported unrounded.
script_value monitor_value(const std::optional<monitor_facts>& m) {
  if (!m) return nullptr;
  return script_object{{"name", m->name},
                       {"position", physical(m->origin, m->scale)},
                       {"size", physical(m->size, m->scale)},
                       {"scale", m->scale}};
}

// The window a query is about: the one named by "label", or the caller's own.
result<std::string> target_label(const dispatch_context& c, const script_value& args) {
  // A present label must be a text; null or absence means the calling window.
  auto label = optional_text_arg(args, "label");
  if (!label) return label.error();
  return label->value_or(std::string(c.who.window_label));
}

// Resolves the target window, fails with "there is no window" when the platform reports none, and
// otherwise hands its facts to read.
template <class F>
command_outcome with_window(const dispatch_context& c, const script_value& args, F&& read) {
  auto label = target_label(c, args);
  if (!label) return {label.error(), {}};
  const auto facts = c.platform.window(*label);
  if (!facts) return fail("there is no window \"" + *label + "\"");
  return ok(read(*facts));
}

// Builds a table row from an expression over w; maybe_unused covers rows like activity-name whose
// expression ignores w.
#define WINDOW_QUERY(name, expr)                                                                 \
  entry {                                                                                        \
    "window", name, [](const dispatch_context& c, const script_value& args) {                    \
      return with_window(                                                                        \
          c, args, []([[maybe_unused]] const window_facts& w) -> script_value { return expr; }); \
    }                                                                                            \
  }

// Takes the first web view whose label matches, defaulting to the caller's own. If its window is
// not found the scale falls back to 1.0, so coordinates are then rounded but not scaled.
template <class F>
command_outcome with_web_view(const dispatch_context& c, const script_value& args, F&& read) {
  auto label = optional_text_arg(args, "label");
  if (!label) return {label.error(), {}};
  const std::string wanted = label->value_or(std::string(c.who.web_view_label));
  for (const web_view_facts& v : c.platform.web_views()) {
    if (v.label != wanted) continue;
    const auto window = c.platform.window(v.window_label);
    return ok(read(v, window ? window->scale : 1.0));
  }
  return fail("there is no web view \"" + wanted + "\"");
}

// Rows are matched by plugin and command only, so their order inside this table does not matter to
// dispatch.
const std::array table{
    entry{"window", "window-list",
          [](const dispatch_context& c, const script_value&) {
            script_array labels;
            // The labels are moved out of the list the platform returned, which this lambda owns.
            for (std::string& l : c.platform.window_labels()) labels.emplace_back(std::move(l));
            return ok(std::move(labels));
          }},
    WINDOW_QUERY("scale-ratio", w.scale),
    WINDOW_QUERY("client-origin", physical(w.client_origin, w.scale)),
    WINDOW_QUERY("frame-origin", physical(w.frame_origin, w.scale)),
    WINDOW_QUERY("client-extent", physical(w.client, w.scale)),
    WINDOW_QUERY("frame-extent", physical(w.frame, w.scale)),
    WINDOW_QUERY("flag-full-screen", w.full_screen),
    WINDOW_QUERY("flag-minimised", w.minimised),
    WINDOW_QUERY("flag-maximised", w.maximised),
    WINDOW_QUERY("flag-focused", w.focused),
    WINDOW_QUERY("flag-framed", w.framed),
    WINDOW_QUERY("flag-resizable", w.resizable),
    WINDOW_QUERY("flag-maximisable", w.maximisable),
    WINDOW_QUERY("flag-minimisable", w.minimisable),
    WINDOW_QUERY("flag-closable", w.closable),
    WINDOW_QUERY("flag-shown", w.shown),
    WINDOW_QUERY("flag-enabled", w.enabled),
    WINDOW_QUERY("flag-topmost", w.topmost),
    WINDOW_QUERY("caption-read", w.title),
    WINDOW_QUERY("colour-scheme", w.dark ? "dark" : "light"),
    // Activities and scenes belong to mobile systems; no window here has either.
    WINDOW_QUERY("activity-name", nullptr),
    WINDOW_QUERY("scene-id", nullptr),
    entry{"window", "display-current",
          [](const dispatch_context& c, const script_value& args) {
            // Same label rule as the window queries: the named window or the caller's own.
            auto label = target_label(c, args);
            if (!label) return command_outcome{label.error(), {}};
            // The window is checked first, so a missing window is an error, while an existing
            // window with no monitor gives null.
            if (!c.platform.window(*label)) return fail("there is no window \"" + *label + "\"");
            return ok(monitor_value(c.platform.monitor_of(*label)));
          }},
    entry{"window", "display-primary",
          [](const dispatch_context& c, const script_value&) {
            // A system with no primary monitor gets null, not an error.
            return ok(monitor_value(c.platform.primary_monitor()));
          }},
    entry{"window", "display-at-point",
          [](const dispatch_context& c, const script_value& args) {
            // Both coordinates must be finite numbers; each is checked before any monitor is
            // examined.
            auto x = number_arg(args, "x");
            if (!x) return command_outcome{x.error(), {}};
            auto y = number_arg(args, "y");
            if (!y) return command_outcome{y.error(), {}};
            for (const monitor_facts& m : c.platform.monitors()) {
              // The point is compared with physical bounds, so x and y are taken as physical
              // pixels. The intervals are half-open: with origin (1920, 0), scale 1 and width
              // 1920, x 1920 is inside and x 3840 is not.
              const double left = m.origin.x * m.scale, top = m.origin.y * m.scale;
              if (*x >= left && *x < left + m.size.width * m.scale && *y >= top &&
                  *y < top + m.size.height * m.scale) {
                // Overlapping monitors resolve to the first in the platform's order.
                return ok(monitor_value(m));
              }
            }
            // A point on no monitor gives null rather than an error.
            return ok(nullptr);
          }},
    entry{"window", "display-all",
          [](const dispatch_context& c, const script_value&) {
            script_array all;
            // Each monitor is converted with its own scale; the list may be empty.
            for (const monitor_facts& m : c.platform.monitors()) all.push_back(monitor_value(m));
            return ok(std::move(all));
          }},
    entry{"window", "pointer-position",
          [](const dispatch_context& c, const script_value&) {
            // Returned as the platform reports it, without scaling or rounding.
            const auto p = c.platform.pointer_position();
            if (!p) return fail("the pointer position is not known");
            return ok(script_object{{"x", p->x}, {"y", p->y}});
          }},
    entry{"window", "maximise-toggle",
          [](const dispatch_context& c, const script_value& args) {
            auto label = target_label(c, args);
            if (!label) return command_outcome{label.error(), {}};
            // A false return is read as a missing window; this command changes state, unlike the
            // queries around it.
            if (!c.platform.toggle_maximised(*label)) {
              return fail("there is no window \"" + *label + "\"");
            }
            return ok(nullptr);
          }},
    entry{"webview", "view-list",
          [](const dispatch_context& c, const script_value&) {
            script_array all;
            for (const web_view_facts& v : c.platform.web_views()) {
              // Only labels are reported here; geometry comes from view-position and view-size.
              all.push_back(script_object{{"label", v.label}, {"window", v.window_label}});
            }
            return ok(std::move(all));
          }},
    entry{"webview", "view-position",
          [](const dispatch_context& c, const script_value& args) {
            return with_web_view(c, args, [](const web_view_facts& v, double scale) {
              // Origin in physical pixels, using the scale of the window that holds the view.
              return physical(v.origin, scale);
            });
          }},
    entry{"webview", "view-size",
          [](const dispatch_context& c, const script_value& args) {
            return with_web_view(c, args, [](const web_view_facts& v, double scale) {
              // Size converted the same way as view-position.
              return physical(v.size, scale);
            });
          }},
};

#undef WINDOW_QUERY

}  // namespace

// A span over the static table, valid for the whole program.
std::span<const entry> window_commands() { return table; }

}  // namespace shell::commands
