// The desktop's colour-scheme preference read out of the values its settings services hand over.
#pragma once

#include <glib.h>

#include "shell/colour_scheme.hpp"

namespace shell::gtk {

// A settings portal value: a uint32, however deeply the reply wraps it in variants and in a
// one-element tuple (the older read call adds one variant more). Any other type says nothing
// we can use, which counts as no preference.
colour_scheme portal_colour_scheme(GVariant* value);

// The desktop interface setting: a string nick; any other type is no preference.
colour_scheme setting_colour_scheme(GVariant* value);

}  // namespace shell::gtk
