// JSON written for page script must parse back to the same value in any script engine.
#include "shell/script_value.hpp"

#include <gtest/gtest.h>

namespace shell {
namespace {

TEST(script_value, writes_json) {
  struct row {
    script_value value;
    std::string json;
  };
  const row rows[] = {
      {nullptr, "null"},
      {true, "true"},
      {1180, "1180"},
      {0.1, "0.1"},
      {-2.5e-7, "-2.5e-07"},
      {std::numeric_limits<double>::infinity(), "null"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {"Odštampaj", "\"Odštampaj\""},
      {"a\"b\\c\n\x01", "\"a\\\"b\\\\c\\u000a\\u0001\""},
      // Line and paragraph separators end a script line in older engines.
      {"x\u2028y\u2029z", "\"x\\u2028y\\u2029z\""},
      {script_array{1, "two", script_array{}}, "[1,\"two\",[]]"},
      {script_object{{"b", 1}, {"a", script_object{}}}, "{\"b\":1,\"a\":{}}"},
  };
  for (const row& r : rows) EXPECT_EQ(to_json(r.value), r.json);
}

TEST(script_value, finds_members_of_objects_only) {
  const script_value obj = script_object{{"label", "main"}, {"n", 2}};
  const script_value* label = obj.member("label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text() ? *label->text() : "", "main");
  EXPECT_EQ(obj.member("missing"), nullptr);
  EXPECT_EQ(script_value("label").member("label"), nullptr);
}

}  // namespace
}  // namespace shell
