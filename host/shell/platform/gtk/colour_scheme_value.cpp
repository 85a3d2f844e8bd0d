// Unwrapping the settings services' values into a colour-scheme preference.
#include "colour_scheme_value.hpp"

namespace shell::gtk {

// The extra reference lets the loop unref every layer the same way, while the caller keeps its own
// reference. For example, a variant holding a one-child tuple holding a uint32 takes two steps to
// reach the number.
colour_scheme portal_colour_scheme(GVariant* value) {
  if (value == nullptr) return colour_scheme::no_preference;
  g_variant_ref(value);
  for (;;) {
    GVariant* inner = nullptr;
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_VARIANT)) {
      inner = g_variant_get_variant(value);
    } else if (g_variant_is_of_type(value, G_VARIANT_TYPE_TUPLE) &&
               g_variant_n_children(value) == 1) {
      inner = g_variant_get_child_value(value, 0);
    } else {
      break;
    }
    g_variant_unref(value);
    value = inner;
  }
  // Whatever is left after unwrapping counts only if it is a uint32.
  const colour_scheme scheme = g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32)
                                   ? colour_scheme_from_portal(g_variant_get_uint32(value))
                                   : colour_scheme::no_preference;
  g_variant_unref(value);
  return scheme;
}

// No unwrapping is done here; the string is read in place and not copied.
colour_scheme setting_colour_scheme(GVariant* value) {
  if (value == nullptr || !g_variant_is_of_type(value, G_VARIANT_TYPE_STRING))
    return colour_scheme::no_preference;
  return colour_scheme_from_setting(g_variant_get_string(value, nullptr));
}

}  // namespace shell::gtk
