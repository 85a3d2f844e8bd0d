// The page table compiled into the program at build time.
#pragma once

#include "shell/asset_table.hpp"

namespace tervalo {

// Forming the table only sets spans into read-only data; it allocates nothing.
shell::asset_table embedded_asset_table() noexcept;

}  // namespace tervalo
