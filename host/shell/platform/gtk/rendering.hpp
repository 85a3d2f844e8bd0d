// How the web view draws its pages.
#pragma once

#include <glib-object.h>

namespace shell::gtk {

// The setting that chooses between drawing with the CPU and with the GPU.
inline constexpr const char* rendering_setting = "hardware-acceleration-policy";

// Gives the web view's settings the rendering the program uses on every machine.
void choose_rendering(GObject* settings);

}  // namespace shell::gtk
