// Reads one JSON object of the configuration, key by key, into C++ expressions; every wrong kind
// and every key that no one asked for is collected as an error with its path.
#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace gen {

using json = nlohmann::json;
using errors = std::vector<std::string>;

struct choice_option {
  const char* json_value;
  const char* cpp_value;
};

class json_reader {
 public:
  json_reader(const json& value, std::string path, errors& errs);
  json_reader(const json_reader&) = delete;
  json_reader& operator=(const json_reader&) = delete;
  // Reports the keys that were never read.
  ~json_reader();

  std::string text(const char* key);
  std::string opt_text(const char* key);
  std::string flag(const char* key);
  std::string opt_flag(const char* key);
  std::string number(const char* key);
  std::string opt_number(const char* key);
  std::string text_list(const char* key);
  std::string choice(const char* key, std::initializer_list<choice_option> options);
  std::string opt_choice(const char* key, std::initializer_list<choice_option> options);
  // A list of 4 bytes (red, green, blue, alpha); optional.
  std::string opt_colour(const char* key);
  std::string opt_byte_array(const char* key, std::size_t length, const char* type);

  // The nested object under key; a missing key reads as an empty object after its error.
  json_reader object(const char* key);
  gen::errors& sink() noexcept { return errs_; }

  // The raw value if it has the kind; nullptr (and an error) when missing or of another kind.
  const json* take_kind(const char* key, bool (json::*is_kind)() const noexcept,
                        const char* expected);
  // The raw value, marked as read; nullptr (and an error) when the key is missing.
  const json* take(const char* key);
  bool is_null(const char* key) const;
  std::string path_of(const char* key) const { return path_ + "." + key; }
  void error(const std::string& message) { errs_.push_back(message); }
  // Marks a null key as read and gives the C++ for "not set".
  std::string none(const char* key);

 private:
  const json* value_;
  std::string path_;
  errors& errs_;
  std::set<std::string> read_;
  bool is_object_;
};

// "type{.member = value, ...}" over the given pairs, in order.
std::string record(const char* type,
                   std::initializer_list<std::pair<const char*, std::string>> members);
std::string cpp_text(const std::string& text);
std::string cpp_number(double value);

}  // namespace gen
