// How the web view draws its pages.
#pragma once

#include <glib-object.h>

namespace shell::gtk {

// Gives the web view's settings the rendering the program uses on every machine.
void choose_rendering(GObject* settings);

}  // namespace shell::gtk
