// The default window icon: the 16-pixel image of icons/icon.ico, decoded at build time.
#pragma once

#include "shell/app_context.hpp"

namespace tervalo {

shell::icon_image default_window_icon() noexcept;

}  // namespace tervalo
