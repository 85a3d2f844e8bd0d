// The browser keys of a window's web view: reload and print from the keyboard.
#pragma once

#include <gtk/gtk.h>

#include "webkit_api.hpp"

namespace shell::gtk {

// Taken at the window, before the web view sees them; every other key goes on to the page.
void attach_browser_keys(const webkit_api& api, GtkWidget* window, GtkWidget* web_view);

}  // namespace shell::gtk
