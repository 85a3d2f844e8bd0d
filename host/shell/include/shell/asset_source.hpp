// How the application context offers its assets to the host.
#pragma once

#include <optional>
#include <string_view>

#include "shell/asset_table.hpp"

namespace shell {

class asset_source {
 public:
  virtual ~asset_source() = default;
  virtual std::optional<bytes> load(std::string_view key) const = 0;
  virtual policy_hash_sequence policy_hashes(std::string_view key) const = 0;
};

// The compiled-in table behind the interface; lookups are safe from any thread.
class embedded_asset_source final : public asset_source {
 public:
  explicit embedded_asset_source(asset_table table) noexcept : table_(table) {}

  std::optional<bytes> load(std::string_view key) const override { return load_asset(table_, key); }
  policy_hash_sequence policy_hashes(std::string_view key) const override {
    return shell::policy_hashes(table_, key);
  }
  const asset_table& table() const noexcept { return table_; }

 private:
  asset_table table_;
};

}  // namespace shell
