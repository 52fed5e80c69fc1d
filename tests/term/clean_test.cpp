// Field cleaning of the printing run, by edition.
#include "engine/job/clean.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/edition.h"

namespace {

// Checks the field cleaners on small tables of input and expected text, first each cleaner alone
// on a plain C string, then clean_field on a LIGNE under both editions. The edition is shared
// state that decides the order of the cleaning steps, so each clean_field test sets it before
// cleaning.
struct Case {
  std::string in, out;
};

// The cleaner edits this by-value copy in place, and the return through c_str() stops at the first
// NUL, so a shortened text compares at its new length.
std::string apply(void (*f)(char*), std::string text) {
  text.push_back('\0');
  f(text.data());
  return text.c_str();
}

TEST(Rts, RemovesTrailingBlanksButNeverTheFirstCharacter) {
  const Case cases[] = {{"   ", " "},    {"ab  ", "ab"}, {"", ""},          {" ", " "},
                        {"a b ", "a b"}, {" x", " x"},   {"ab\t ", "ab\t"}, {"ab \t", "ab \t"}};
  for (const Case& c : cases) EXPECT_EQ(apply(rts, c.in), c.out) << "[" << c.in << "]";
}

TEST(Rctrl, DropsControlsAndTurnsCarriageReturnIntoABlank) {
  // Bytes from 0x80 up stay, while 0x7f goes with the controls below 0x20.
  const Case cases[] = {
      {"a\rb\nc\td", "a bcd"},
      {"\x82t\x82\xff", "\x82t\x82\xff"},
      {"\x7f\x01x\x1f", "x"},
      {"\r\r", "  "},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(apply(rctrl, c.in), c.out);
}

TEST(WindowedCleaning, ControlsFirstThenEveryTrailingBlank) {
  const Case cases[] = {
      {"ab \r\n", "ab"}, {"   ", ""}, {"a\tb  \t", "ab"}, {"\x85 ", "\x85"}, {"", ""}};
  for (const Case& c : cases)
    EXPECT_EQ(apply(strip_controls_and_trailing_blanks, c.in), c.out) << "[" << c.in << "]";
}

class CleanField : public ::testing::Test {
 protected:
  // The edition outlives a test, so the terminal one is put back for whatever runs next.
  void TearDown() override { set_edition(terminal_edition); }
  LIGNE field;
};

TEST_F(CleanField, TerminalEditionTrimsBlanksBeforeControls) {
  set_edition(terminal_edition);
  field.assign("ab \r");  // the carriage return shields the blank, then becomes one
  clean_field(field);
  EXPECT_EQ(field.view(), "ab  ");
  EXPECT_EQ(field.size(), 4u);
  field.assign("   ");
  clean_field(field);
  EXPECT_EQ(field.view(), " ");
}

TEST_F(CleanField, WindowedEditionRemovesControlsThenBlanks) {
  set_edition(windowed_edition);
  // Same input as in the terminal test: with controls handled first, nothing shields the blank and
  // both go.
  field.assign("ab \r");
  clean_field(field);
  EXPECT_EQ(field.view(), "ab");
  field.assign("   ");
  clean_field(field);
  EXPECT_EQ(field.view(), "");
  EXPECT_TRUE(field.empty());
}

}  // namespace
