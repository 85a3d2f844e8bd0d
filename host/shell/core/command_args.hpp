// Reading the arguments of a host command; a missing or wrong argument is the caller's error.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/command_dispatch.hpp"

namespace shell::commands {

using handler = command_outcome (*)(const dispatch_context&, const script_value& args);

// One row of a command table: dispatch_command compares plugin and command against the requested
// key and calls run on the first row that matches.
struct entry {
  std::string_view plugin;
  std::string_view command;
  handler run;
};

// Both helpers leave the second member of the outcome empty; emit in commands_app_event.cpp is the
// only shown command that fills it.
inline command_outcome fail(std::string message) { return {make_error(std::move(message)), {}}; }
inline command_outcome ok(script_value value) { return {std::move(value), {}}; }

// For example wrong_argument("id", "a number") gives the message: argument "id" must be a number.
inline error wrong_argument(std::string_view name, std::string_view kind) {
  return make_error("argument \"" + std::string(name) + "\" must be " + std::string(kind));
}

// A missing member and a member of another type are both reported as the same wrong-argument
// error.
inline result<std::string> text_arg(const script_value& args, std::string_view name) {
  const script_value* v = args.member(name);
  if (!v || !v->text()) return wrong_argument(name, "a text");
  return *v->text();
}

// A text that may be left out; given, it must be a text.
inline result<std::optional<std::string>> optional_text_arg(const script_value& args,
                                                            std::string_view name) {
  // An explicit null counts as left out, so {"label": null} behaves like an object with no label
  // at all.
  const script_value* v = args.member(name);
  if (!v || v->is_null()) return std::optional<std::string>{};
  if (!v->text()) return wrong_argument(name, "a text");
  return std::optional<std::string>{*v->text()};
}

inline result<double> number_arg(const script_value& args, std::string_view name) {
  const script_value* v = args.member(name);
  // NaN and infinities are rejected as if the argument were missing.
  if (!v || !v->number() || !std::isfinite(*v->number())) return wrong_argument(name, "a number");
  return *v->number();
}

inline result<std::uint64_t> id_arg(const script_value& args, std::string_view name) {
  auto n = number_arg(args, name);
  if (!n) return n.error();
  // Accepts only whole numbers from 1 to 2^53−1, the largest integer a double holds exactly: 3.0
  // passes, 0, 2.5 and 1e300 fail, so the cast below cannot overflow.
  if (*n < 1 || *n > 9007199254740991.0 || std::floor(*n) != *n) {
    return wrong_argument(name, "a whole number above 0");
  }
  return static_cast<std::uint64_t>(*n);
}

inline result<std::vector<std::string>> text_list_arg(const script_value& args,
                                                      std::string_view name) {
  const script_value* v = args.member(name);
  // An empty list is accepted and yields an empty vector.
  if (!v || !v->array()) return wrong_argument(name, "a list of texts");
  std::vector<std::string> out;
  for (const script_value& item : *v->array()) {
    // One non-text item rejects the whole list; nothing collected so far is returned.
    if (!item.text()) return wrong_argument(name, "a list of texts");
    out.push_back(*item.text());
  }
  return out;
}

// dispatch_command searches these three tables in this order and takes the first matching row.
std::span<const entry> app_and_event_commands();
std::span<const entry> path_commands();
std::span<const entry> window_commands();

}  // namespace shell::commands
