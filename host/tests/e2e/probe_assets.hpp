// The probe page's table, generated from probe.html at build time.
#pragma once

#include "shell/asset_table.hpp"

namespace tervalo {

shell::asset_table probe_asset_table() noexcept;

}  // namespace tervalo
