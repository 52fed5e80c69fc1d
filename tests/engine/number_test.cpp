/*
 * Checks, row by row, the sixteen-bit value read_int16 gives for a text: leading blanks, a sign,
 * trailing letters, no number at all, overflow.
 */
#include "engine/core/number.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

namespace {

struct Case {
  const char* text;
  // Only the low sixteen bits count: 32768 wraps to -32768, 65537 - 65536 leaves 1, and twenty
  // nines end as all ones, -1.
  int16_t value;
};

class NumberTable : public ::testing::TestWithParam<Case> {};

TEST_P(NumberTable, ReadsAsAtolKeepingSixteenBits) {
  EXPECT_EQ(read_int16(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberTable,
                         ::testing::Values(Case{"12", 12}, Case{"  -3", -3}, Case{"12ab", 12},
                                           Case{"", 0}, Case{"ab", 0}, Case{"+7", 7},
                                           Case{" \t 5;", 5}, Case{"- 5", 0}, Case{"32767", 32767},
                                           Case{"32768", -32768}, Case{"65537", 1},
                                           Case{"-65535", 1}, Case{"99999999999999999999", -1}),
                         [](const auto& info) { return testsupport::spelled(info.param.text); });

}  // namespace
