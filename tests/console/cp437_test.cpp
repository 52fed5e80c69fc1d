// Code page 437 to Unicode and back.
#include "console/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using console::cp437_to_unicode;
using console::unicode_to_cp437;

TEST(Cp437, KnownCharacters) {
  // Covers accented letters, frame characters and a block, and also bytes 1 and 127, which must
  // show as graphic characters and not as control codes.
  const std::pair<unsigned char, char32_t> known[] = {
      {130, U'\u00e9'}, {133, U'\u00e0'}, {136, U'\u00ea'}, {138, U'\u00e8'}, {140, U'\u00ee'},
      {128, U'\u00c7'}, {201, U'\u2554'}, {205, U'\u2550'}, {179, U'\u2502'}, {219, U'\u2588'},
      {225, U'\u00df'}, {255, U'\u00a0'}, {1, U'\u263a'},   {127, U'\u2302'}, {'A', U'A'}};
  for (const auto& [byte, ch] : known) EXPECT_EQ(cp437_to_unicode(byte), ch) << int(byte);
}

// Distinct characters are what makes the way back possible: if two bytes gave the same character,
// unicode_to_cp437 could return only one of them.
TEST(Cp437, UpperHalfRoundTripsAndIsDistinct) {
  std::set<char32_t> seen;
  for (int b = 128; b < 256; ++b) {
    char32_t ch = cp437_to_unicode(static_cast<unsigned char>(b));
    EXPECT_GE(ch, 0x80u) << b;
    // insert reports false in second when an earlier byte already gave this character.
    EXPECT_TRUE(seen.insert(ch).second)
        << "two bytes show as U+" << std::hex << static_cast<unsigned>(ch);
    EXPECT_EQ(unicode_to_cp437(ch), static_cast<unsigned char>(b));
  }
  EXPECT_EQ(unicode_to_cp437(U'\u20ac'), std::nullopt);  // euro sign
  EXPECT_EQ(unicode_to_cp437(U'x'), 'x');
}

}  // namespace
