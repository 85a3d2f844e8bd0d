// Running out of memory ends the process at once with one line giving the size asked for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <new>
#include <vector>

// (The address sanitizer adds a warning line of its own before ours.)
// Lets the address sanitizer's allocator answer a huge request with nothing, as malloc does.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

namespace {

volatile std::size_t huge = std::numeric_limits<std::size_t>::max() / 2;

TEST(out_of_memory, ordinary_allocations_still_work) {
  auto* p = new int[1000]();
  p[999] = 7;
  EXPECT_EQ(p[999] + p[0], 7);
  delete[] p;
  struct alignas(64) wide {
    char bytes[64];
  };
  auto* w = new wide;
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(w) % 64, 0u);
  delete w;
}

TEST(out_of_memory_death, every_allocation_form_ends_the_process_with_the_size) {
  const std::string line = "memory allocation of " + std::to_string(huge) + " bytes failed\n";
  EXPECT_EXIT((void)new char[huge], testing::ExitedWithCode(101), testing::EndsWith(line));
  EXPECT_EXIT((void)::operator new(huge, std::nothrow), testing::ExitedWithCode(101),
              testing::EndsWith(line));
  EXPECT_EXIT((void)::operator new (huge, std::align_val_t{64}), testing::ExitedWithCode(101),
              testing::EndsWith(line));
  EXPECT_EXIT(std::vector<char> v(huge), testing::ExitedWithCode(101), testing::EndsWith(line));
}

}  // namespace
