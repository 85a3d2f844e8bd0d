// The values that cross the script message channel: the JSON kinds, with objects in their order.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace shell {

struct script_value;
using script_array = std::vector<script_value>;
using script_object = std::vector<std::pair<std::string, script_value>>;

struct script_value {
  std::variant<std::nullptr_t, bool, double, std::string, script_array, script_object> data;

  script_value() : data(nullptr) {}
  script_value(std::nullptr_t) : data(nullptr) {}
  script_value(bool b) : data(b) {}
  script_value(double d) : data(d) {}
  script_value(int i) : data(static_cast<double>(i)) {}
  script_value(std::string s) : data(std::move(s)) {}
  script_value(const char* s) : data(std::string(s)) {}
  script_value(script_array a) : data(std::move(a)) {}
  script_value(script_object o) : data(std::move(o)) {}

  bool is_null() const { return std::holds_alternative<std::nullptr_t>(data); }
  const std::string* text() const { return std::get_if<std::string>(&data); }
  const double* number() const { return std::get_if<double>(&data); }
  const bool* flag() const { return std::get_if<bool>(&data); }
  const script_object* object() const { return std::get_if<script_object>(&data); }
  const script_array* array() const { return std::get_if<script_array>(&data); }

  // The member of an object, or nullptr when this is no object or has no such member.
  const script_value* member(std::string_view key) const;

  friend bool operator==(const script_value&, const script_value&) = default;
};

// JSON text, also a valid script expression: U+2028 and U+2029 are escaped too.
std::string to_json(const script_value& value);

}  // namespace shell
