// Code page 437 on terminals of other sets: what shows each byte, what each typed byte
// stands for, and the name a typed file name has on the file system.
#include "console/screen_charset.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using console::ScreenCharset;

const char* const kAscii = "ANSI_X3.4-1968";  // what the C library calls the "C" locale's set

TEST(ScreenCharset, EachByteShowsInTheTerminalsSet) {
  struct Case {
    const char* codeset;
    unsigned char byte;
    std::string shown;
  };
  // A character that the terminal's set has is expected as itself: byte 130 is e acute, so \xe9 in
  // ISO-8859-1. Otherwise a plain look-alike stands in, as + for the box corner 201, or ? where
  // there is none. An unknown set name gives e for 130, as ASCII does.
  const Case cases[] = {
      {"UTF-8", 130, "\u00e9"},     {"UTF-8", 0x9b, "\u00a2"},
      {"UTF-8", 201, "\u2554"},     {"UTF-8", 27, "\u2190"},
      {"ISO-8859-1", 130, "\xe9"},  {"ISO-8859-1", 0x85, "\xe0"},
      {"ISO-8859-1", 0x88, "\xea"}, {"ISO-8859-1", 0x9b, "\xa2"},
      {"ISO-8859-1", 201, "+"},     {"ISO-8859-1", 205, "="},
      {"ISO-8859-1", 0xe0, "?"},    {"ISO-8859-1", 27, "?"},
      {"ISO-8859-1", 127, "?"},     {"ISO-8859-15", 0xe1, "\xdf"},
      {kAscii, 130, "e"},           {kAscii, 0x80, "C"},
      {kAscii, 0x85, "a"},          {kAscii, 0xa5, "N"},
      {kAscii, 0x9b, "?"},          {kAscii, 179, "|"},
      {kAscii, 255, " "},           {kAscii, 1, "?"},
      {"no such set", 130, "e"},    {"ISO-8859-1", 'A', "A"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScreenCharset(c.codeset).glyph(c.byte), c.shown)
        << c.codeset << " byte " << int(c.byte);
}

TEST(ScreenCharset, NoByteShowsAsAControlCharacter) {
  for (const char* codeset : {"UTF-8", "ISO-8859-1", kAscii}) {
    const ScreenCharset cs(codeset);
    // An int, because an unsigned char could never reach 256 and the loop would not end.
    for (int b = 1; b < 256; ++b)
      for (char c : cs.glyph(static_cast<unsigned char>(b))) {
        const auto out = static_cast<unsigned char>(c);
        EXPECT_FALSE(out < 32 || out == 127) << codeset << " byte " << b;
        // UTF-8 is exempt because its continuation bytes fall in this range: the box corner U+2554
        // is e2 95 94.
        if (!cs.utf8()) {
          EXPECT_FALSE(out >= 0x80 && out < 0xa0) << codeset << " byte " << b;
        }
      }
  }
}

TEST(ScreenCharset, TypedBytesOfAOneByteSet) {
  const ScreenCharset latin1("ISO-8859-1");
  EXPECT_EQ(latin1.typed()[0xe9], 130);  // e acute
  EXPECT_EQ(latin1.typed()[0xc7], 128);  // C cedilla
  EXPECT_EQ(latin1.typed()['a'], 'a');
  EXPECT_EQ(latin1.typed()[0xa4], -1);  // the currency sign: code page 437 lacks it
  EXPECT_EQ(ScreenCharset(kAscii).typed()[0xe9], -1);
}

TEST(ScreenCharset, TypedNamesReachTheFileSystemAsTyped) {
  // Split in two because a hex escape takes every hex digit after it: \x82es would begin with
  // \x82e.
  const std::string typed =
      "donn\x82"
      "es.txt";
  EXPECT_EQ(ScreenCharset("UTF-8").native(typed),
            "donn\xc3\xa9"
            "es.txt");
  EXPECT_EQ(ScreenCharset("ISO-8859-1").native(typed),
            "donn\xe9"
            "es.txt");
  EXPECT_EQ(ScreenCharset("UTF-8").native("/tmp/a b;c"), "/tmp/a b;c");
}

TEST(ScreenCharset, LocaleNamesGiveTheirSet) {
  EXPECT_EQ(console::codeset_in_name("fr_FR.ISO-8859-1"), "ISO-8859-1");
  EXPECT_EQ(console::codeset_in_name("de_DE.utf8@euro"), "UTF-8");
  EXPECT_EQ(console::codeset_in_name("C.UTF-8"), "UTF-8");
  // Without a dot no set is named, and the modifier after @ is not taken for one.
  EXPECT_EQ(console::codeset_in_name("fr_BE@euro"), "");
  EXPECT_EQ(console::codeset_in_name("C"), "");
}

TEST(ScreenCharset, VisibleTextHasNoControlBytes) {
  // ESC, DEL and BEL each become one ?, while \x9b and \x82 stay, being the cent sign and e acute
  // in code page 437.
  EXPECT_EQ(console::visible("A\x1b[2J\x9b\x7f\a\x82"), "A?[2J\x9b??\x82");
}

}  // namespace
