// The compiled-in permission manifests of the shell and the main window's capability.
#pragma once

#include <span>

#include "shell/permission_source.hpp"

namespace tervalo {

// In plugin key order, the umbrella manifest first.
std::span<const shell::manifest_source> permission_manifests();
// Resolved to the command keys it allows and denies.
shell::capability_source main_capability();

}  // namespace tervalo
