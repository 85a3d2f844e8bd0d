// Reading the desktop's light or dark preference from the values the settings portal and the
// desktop interface setting hand over, well-formed or not, and what it makes of GTK's own setting.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/gtk/colour_scheme_value.hpp"

namespace {

using shell::colour_scheme;

struct value_case {
  // The value in GVariant text form.
  const char* text;
  colour_scheme want;
};

void PrintTo(const value_case& c, std::ostream* out) { *out << c.text; }

// Reads the value into a GVariant and hands it to the reader.
colour_scheme read_with(colour_scheme (*reader)(GVariant*), const char* text) {
  GError* error = nullptr;
  GVariant* value = g_variant_parse(nullptr, text, nullptr, nullptr, &error);
  EXPECT_NE(value, nullptr) << (error != nullptr ? error->message : "") << " in " << text;
  g_clear_error(&error);
  if (value == nullptr) return colour_scheme::no_preference;
  const colour_scheme got = reader(value);
  g_variant_unref(value);
  return got;
}

class portal_value : public testing::TestWithParam<value_case> {};

TEST_P(portal_value, reads_as_the_desktop_meant_it) {
  EXPECT_EQ(read_with(shell::gtk::portal_colour_scheme, GetParam().text), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(
    replies, portal_value,
    testing::Values(
        // The one-value call's reply, and the older call's with its extra variant.
        value_case{"(<uint32 1>,)", colour_scheme::prefer_dark},
        value_case{"(<<uint32 1>>,)", colour_scheme::prefer_dark},
        value_case{"(<<uint32 2>>,)", colour_scheme::prefer_light},
        value_case{"(<uint32 0>,)", colour_scheme::no_preference},
        // The change signal's value alone.
        value_case{"<uint32 1>", colour_scheme::prefer_dark},
        value_case{"uint32 2", colour_scheme::prefer_light},
        // A number from a later desktop, and values of the wrong type.
        value_case{"(<uint32 3>,)", colour_scheme::no_preference},
        value_case{"(<uint32 4294967295>,)", colour_scheme::no_preference},
        value_case{"(<int32 1>,)", colour_scheme::no_preference},
        value_case{"(<'prefer-dark'>,)", colour_scheme::no_preference},
        value_case{"(<true>,)", colour_scheme::no_preference},
        value_case{"(uint32 1, uint32 1)", colour_scheme::no_preference},
        value_case{"[uint32 1]", colour_scheme::no_preference},
        value_case{"()", colour_scheme::no_preference}));

class setting_value : public testing::TestWithParam<value_case> {};

TEST_P(setting_value, reads_as_the_desktop_meant_it) {
  EXPECT_EQ(read_with(shell::gtk::setting_colour_scheme, GetParam().text), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(settings, setting_value,
                         testing::Values(value_case{"'prefer-dark'", colour_scheme::prefer_dark},
                                         value_case{"'prefer-light'", colour_scheme::prefer_light},
                                         value_case{"'default'", colour_scheme::no_preference},
                                         value_case{"'Prefer-Dark'", colour_scheme::no_preference},
                                         value_case{"''", colour_scheme::no_preference},
                                         value_case{"<'prefer-dark'>",
                                                    colour_scheme::no_preference},
                                         value_case{"uint32 1", colour_scheme::no_preference}));

struct readings_case {
  const char* name;
  // GTK's own setting as the program found it: dark or not.
  bool users_own;
  std::vector<colour_scheme> readings;
  // The setting after each reading.
  std::vector<bool> want;
};

void PrintTo(const readings_case& c, std::ostream* out) { *out << c.name; }

class dark_setting_readings : public testing::TestWithParam<readings_case> {};

// Each reading finds the setting as the one before left it, as GTK's settings object keeps it.
TEST_P(dark_setting_readings, keeps_the_users_own_without_a_preference) {
  shell::dark_setting setting;
  bool present = GetParam().users_own;
  std::vector<bool> got;
  for (const colour_scheme reading : GetParam().readings) {
    present = setting.wanted(reading, present);
    got.push_back(present);
  }
  EXPECT_EQ(got, GetParam().want);
}

constexpr auto none = colour_scheme::no_preference;
constexpr auto dark = colour_scheme::prefer_dark;
constexpr auto light = colour_scheme::prefer_light;

INSTANTIATE_TEST_SUITE_P(
    sequences, dark_setting_readings,
    testing::Values(readings_case{"own_dark_kept", true, {none}, {true}},
                    readings_case{"own_light_kept", false, {none}, {false}},
                    readings_case{"own_dark_back_after_light", true, {light, none}, {false, true}},
                    readings_case{"own_light_back_after_dark", false, {dark, none}, {true, false}},
                    readings_case{"own_dark_back_after_both",
                                  true,
                                  {none, dark, light, none},
                                  {true, true, false, true}},
                    readings_case{"own_light_back_after_both",
                                  false,
                                  {light, dark, none, none},
                                  {false, true, false, false}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(colour_scheme, no_value_is_no_preference) {
  EXPECT_EQ(shell::gtk::portal_colour_scheme(nullptr), colour_scheme::no_preference);
  EXPECT_EQ(shell::gtk::setting_colour_scheme(nullptr), colour_scheme::no_preference);
}

}  // namespace
