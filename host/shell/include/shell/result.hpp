// Errors as values: a result holds either a value or an error with its description.
#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace shell {

struct error {
  std::string message;
};

// Holds the value at variant index 0 and the error at index 1, so has_value is just a check of the
// active index.
template <class T>
class [[nodiscard]] result {
 public:
  // Both constructors are implicit, so a function returning result<T> can return a plain T or
  // make_error(...) directly.
  result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  result(shell::error failure) : state_(std::in_place_index<1>, std::move(failure)) {}

  bool has_value() const noexcept { return state_.index() == 0; }
  explicit operator bool() const noexcept { return has_value(); }

  // The check is only an assert; when asserts are compiled out, std::get on the wrong alternative
  // throws std::bad_variant_access.
  T& value() & {
    assert(has_value() && "result::value on an error");
    return std::get<0>(state_);
  }
  const T& value() const& {
    assert(has_value() && "result::value on an error");
    return std::get<0>(state_);
  }
  // Moves the value out of the variant, leaving this result holding a moved-from T.
  T&& value() && {
    assert(has_value() && "result::value on an error");
    return std::get<0>(std::move(state_));
  }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const shell::error& error() const& {
    assert(!has_value() && "result::error on a value");
    return std::get<1>(state_);
  }

 private:
  std::variant<T, shell::error> state_;
};

// The value-less form: success, or an error.
template <>
class [[nodiscard]] result<void> {
 public:
  // A default-constructed result<void> is a success, with failure_ left empty.
  result() = default;
  result(shell::error failure) : failure_(std::move(failure)), failed_(true) {}

  bool has_value() const noexcept { return !failed_; }
  explicit operator bool() const noexcept { return has_value(); }

  const shell::error& error() const& {
    assert(failed_ && "result::error on a success");
    return failure_;
  }

 private:
  shell::error failure_;
  bool failed_ = false;
};

inline error make_error(std::string message) { return error{std::move(message)}; }

}  // namespace shell
