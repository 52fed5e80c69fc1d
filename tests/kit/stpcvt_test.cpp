/*
 * Checks in-place text cleaning by option 132 and that option 0 changes nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "win/kit/kit.h"

namespace {

TEST(StpcvtTest, Option132RemovesControlCharactersThenTrailingBlanks) {
  struct Case {
    std::string in, out;
  };
  // Controls go before the blanks are trimmed, so the blank ahead of a return goes too. Leading
  // blanks and codes above 127 stay.
  for (const Case& c :
       {Case{"Rue du Ch\x88ne  ", "Rue du Ch\x88ne"}, Case{"a\tb\r\n", "ab"},
        Case{"  x \x01 \x7f", "  x"}, Case{"   ", ""}, Case{"", ""}, Case{"ab \r", "ab"}}) {
    std::string text = c.in;
    // The text is edited in the caller's buffer, whose address is returned.
    EXPECT_EQ(stpcvt(text.data(), 132), text.data());
    EXPECT_STREQ(text.c_str(), c.out.c_str()) << c.in;
  }
}

TEST(StpcvtTest, OtherOptionsLeaveTheText) {
  std::string text = "ab \t";
  stpcvt(text.data(), 0);
  EXPECT_EQ(text, "ab \t");
  EXPECT_EQ(stpcvt(nullptr, 132), nullptr);
}

}  // namespace
