// Windows that a page opens for itself (window.open, a link with a target, the context menu's
// "open in new window").
#pragma once

#include <gtk/gtk.h>

#include "webkit_api.hpp"

namespace shell::gtk {

// Each opens in a plain window of its own, which the program does not track: it is in no window
// list, reports no window events and does not keep the program running once the main window
// has closed. Pages in such windows can open windows the same way.
void open_new_windows_on_request(const webkit_api& api, GtkWidget* web_view);

}  // namespace shell::gtk
