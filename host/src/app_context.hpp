// The program's application context and the thread that builds it.
#pragma once

#include <string_view>

#include "config.hpp"
#include "permission_data.hpp"
#include "shell/app_context.hpp"
#include "shell/asset_table.hpp"
#include "shell/source_location.hpp"

namespace tervalo {

// Everything it stores besides the table is compiled in; a failed check of those values is a
// fatal failure of the calling thread.
shell::app_context build_app_context(shell::asset_table table);

// The start-up step: build_app_context on the context-building thread.
shell::app_context build_context_on_thread(
    shell::asset_table table, shell::source_location where = shell::source_location::current());

namespace detail {

// The values build_app_context checks, here so that tests can drive its failure path.
struct build_inputs {
  std::string_view package_version = config::version_text();
  shell::capability_source capability = main_capability();
};

shell::app_context build_app_context(shell::asset_table table, const build_inputs& inputs);

}  // namespace detail

}  // namespace tervalo
