// The shell's script-interface bundle, compiled in from shell/script/global.js.
#pragma once

#include <string_view>

namespace shell {

// The script text in read-only data, unchanged from the source file.
std::string_view global_script() noexcept;

}  // namespace shell
