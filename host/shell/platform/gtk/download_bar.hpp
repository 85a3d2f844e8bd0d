// The bar over the bottom edge of a web view that tells where a download went.
#pragma once

#include <gtk/gtk.h>

#include "webkit_api.hpp"

namespace shell::gtk {

// Puts the web view into the window so that it fills it exactly, with the bar floating over its
// bottom edge while there is a download of the context to show.
void add_web_view_with_download_bar(GtkWidget* window, GtkWidget* web_view, GObject* context,
                                    const webkit_api& api);

}  // namespace shell::gtk
