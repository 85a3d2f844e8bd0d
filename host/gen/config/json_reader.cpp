// Kind checks of the configuration reader and the C++ it writes for each kind.
#include "json_reader.hpp"

#include <cstdio>

#include "common/cpp_writer.hpp"

namespace gen {

// The length is passed as well so that a NUL byte inside the text is kept rather than ending the
// string.
std::string cpp_text(const std::string& text) {
  return "std::string{" + cpp_string_literal(text) + ", " + std::to_string(text.size()) + "}";
}

// %.17g keeps every digit of the double; ".0" is added only when there is no '.', exponent or 'n'
// (as in nan or inf), so 3 becomes "3.0" and -5 becomes "-5.0".
std::string cpp_number(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  std::string s = buffer;
  if (s.find_first_of(".en") == std::string::npos) s += ".0";
  return s;
}

// Members are designated initializers, so the pairs must follow the type's declaration order;
// record("p", {{"x", "1"}}) gives "p{\n    .x = 1}".
std::string record(const char* type,
                   std::initializer_list<std::pair<const char*, std::string>> members) {
  std::string out = std::string(type) + "{";
  bool first = true;
  for (const auto& [member, value] : members) {
    out += first ? "\n" : ",\n";
    out += std::string("    .") + member + " = " + value;
    first = false;
  }
  return out + "}";
}

// For a non-object the error is raised once here; afterwards take returns nullptr silently and the
// destructor skips the unknown-key check.
json_reader::json_reader(const json& value, std::string path, errors& errs)
    : value_(&value), path_(std::move(path)), errs_(errs), is_object_(value.is_object()) {
  if (!is_object_) error(path_ + ": expected an object");
}

// Unknown keys are only reported when the reader is destroyed, so every reader must be gone before
// the error list is checked, as the scopes in generate ensure.
json_reader::~json_reader() {
  if (!is_object_) return;
  for (const auto& item : value_->items())
    if (!read_.count(item.key())) errs_.push_back(path_of(item.key().c_str()) + ": unknown key");
}

std::string json_reader::none(const char* key) {
  take(key);
  return "std::nullopt";
}

const json* json_reader::take(const char* key) {
  if (!is_object_) return nullptr;
  // The key is marked before the lookup, so a missing key counts as read and gets only its
  // "missing" error.
  read_.insert(key);
  const auto it = value_->find(key);
  if (it == value_->end()) {
    error(path_of(key) + ": missing");
    return nullptr;
  }
  return &*it;
}

// A missing key yields the static empty object, so the nested reader then adds a "missing" error
// for each key asked of it. A value that is not an object gets one "expected an object" error and
// nothing more.
json_reader json_reader::object(const char* key) {
  static const json empty = json::object();
  const json* v = take(key);
  return json_reader(v != nullptr ? *v : empty, path_of(key), errs_);
}

// Does not mark the key as read; callers follow with none or a regular read.
bool json_reader::is_null(const char* key) const {
  if (!is_object_) return false;
  const auto it = value_->find(key);
  return it != value_->end() && it->is_null();
}

const json* json_reader::take_kind(const char* key, bool (json::*is_kind)() const noexcept,
                                   const char* expected) {
  const json* v = take(key);
  if (v != nullptr && !(v->*is_kind)()) {
    error(path_of(key) + ": expected " + expected);
    return nullptr;
  }
  return v;
}

std::string json_reader::text(const char* key) {
  const json* v = take_kind(key, &json::is_string, "a text");
  // The "{}" fallback keeps the generated expression well formed while errors are being collected.
  return v != nullptr ? cpp_text(v->get<std::string>()) : "{}";
}

std::string json_reader::flag(const char* key) {
  const json* v = take_kind(key, &json::is_boolean, "true or false");
  return v != nullptr && v->get<bool>() ? "true" : "false";
}

std::string json_reader::number(const char* key) {
  const json* v = take_kind(key, &json::is_number, "a number");
  return v != nullptr ? cpp_number(v->get<double>()) : "0.0";
}

// A null value gives std::nullopt, but an absent key is still reported as missing.
std::string json_reader::opt_text(const char* key) { return is_null(key) ? none(key) : text(key); }
std::string json_reader::opt_flag(const char* key) { return is_null(key) ? none(key) : flag(key); }
std::string json_reader::opt_number(const char* key) {
  return is_null(key) ? none(key) : number(key);
}

std::string json_reader::text_list(const char* key) {
  const json* v = take(key);
  if (v == nullptr) return "{}";
  if (!v->is_array()) {
    error(path_of(key) + ": expected a list of texts");
    return "{}";
  }
  std::string out = "std::vector<std::string>{";
  for (std::size_t i = 0; i < v->size(); ++i) {
    const json& item = (*v)[i];
    if (!item.is_string()) {
      error(path_of(key) + "[" + std::to_string(i) + "]: expected a text");
      continue;
    }
    out += (i ? ", " : "") + cpp_text(item.get<std::string>());
  }
  return out + "}";
}

// The allowed list is built up front for the message, e.g. "expected one of light, dark". A
// missing key returns "{}" with only take's error.
std::string json_reader::choice(const char* key, std::initializer_list<choice_option> options) {
  const json* v = take(key);
  std::string allowed;
  for (const auto& o : options) allowed += std::string(allowed.empty() ? "" : ", ") + o.json_value;
  if (v == nullptr) return "{}";
  if (v->is_string())
    for (const auto& o : options)
      if (v->get<std::string>() == o.json_value) return o.cpp_value;
  error(path_of(key) + ": expected one of " + allowed);
  return "{}";
}

std::string json_reader::opt_choice(const char* key, std::initializer_list<choice_option> options) {
  if (is_null(key)) return none(key);
  return choice(key, options);
}

std::string json_reader::opt_byte_array(const char* key, std::size_t length, const char* type) {
  if (is_null(key)) return none(key);
  const json* v = take(key);
  if (v == nullptr) return "std::nullopt";
  if (!v->is_array() || v->size() != length) {
    error(path_of(key) + ": expected a list of " + std::to_string(length) + " bytes");
    return "std::nullopt";
  }
  std::string out = std::string(type) + "{";
  for (std::size_t i = 0; i < length; ++i) {
    const json& item = (*v)[i];
    // Negative numbers and fractions fail is_number_unsigned; the first bad element ends the read.
    if (!item.is_number_unsigned() || item.get<unsigned>() > 255) {
      error(path_of(key) + "[" + std::to_string(i) + "]: expected a byte 0-255");
      return "std::nullopt";
    }
    out += (i ? ", " : "") + std::to_string(item.get<unsigned>());
  }
  return out + "}";
}

std::string json_reader::opt_colour(const char* key) {
  return opt_byte_array(key, 4, "shell::rgba_colour");
}

}  // namespace gen
