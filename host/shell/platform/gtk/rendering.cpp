// How the web view draws the page.
#include "rendering.hpp"

namespace shell::gtk {

namespace {

// Sets an enumeration property by the nick of its value, as the runtime's type system names it.
// The numbers behind the nicks differ between builds of the runtime (an older one counts a third
// policy first), so a number from one header would pick another policy in the next. False when
// the object has no such property or the enumeration no such value.
bool set_enum_by_nick(GObject* object, const char* property, const char* nick) {
  GParamSpec* param = g_object_class_find_property(G_OBJECT_GET_CLASS(object), property);
  if (param == nullptr || !G_IS_PARAM_SPEC_ENUM(param)) return false;
  const GEnumValue* value = g_enum_get_value_by_nick(G_PARAM_SPEC_ENUM(param)->enum_class, nick);
  if (value == nullptr) return false;
  g_object_set(object, property, value->value, nullptr);
  return true;
}

}  // namespace

void choose_rendering(GObject* settings) {
  // The page is forms and SVG: nothing in it gains from the GPU. Drawn by the CPU, its first
  // frame reaches the screen as soon as the page is laid out; the GPU path first sets up its
  // renderer, which on a display without a GPU render node (virtual machines, remote sessions)
  // takes longer than the whole load of the page. A runtime without the setting keeps its own
  // rendering: the same page, only later on the screen.
  set_enum_by_nick(settings, rendering_setting, "never");
}

}  // namespace shell::gtk
