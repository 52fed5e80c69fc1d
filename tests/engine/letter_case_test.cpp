// The letter case of names: every capital of the Latin, Greek and Cyrillic scripts folds
// to its small letter, and nothing else moves.
#include "engine/charsets/letter_case.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(LetterCase, CapitalsFoldToTheirSmallLettersAndNothingElseMoves) {
  const std::pair<char32_t, char32_t> cases[] = {
      // Latin
      {U'A', U'a'},
      {U'Z', U'z'},
      {U'É', U'é'},
      {U'Ÿ', U'ÿ'},
      {U'Ł', U'ł'},
      {U'Œ', U'œ'},
      {U'Ş', U'ş'},
      {U'Ž', U'ž'},
      {U'Ǆ', U'ǆ'},
      {U'ǅ', U'ǆ'},
      {U'Ɖ', U'ɖ'},
      {U'Ạ', U'ạ'},
      {U'Ỹ', U'ỹ'},
      {U'ẞ', U'ß'},
      {U'İ', U'i'},
      {U'ſ', U's'},
      {U'Ａ', U'ａ'},
      {U'K', U'k'},
      // Greek
      {U'Ά', U'ά'},
      {U'Ό', U'ό'},
      {U'Ώ', U'ώ'},
      {U'Α', U'α'},
      {U'Ω', U'ω'},
      {U'Ϋ', U'ϋ'},
      {U'ς', U'σ'},
      {U'ϐ', U'β'},
      {U'Ἀ', U'ἀ'},
      {U'Ὠ', U'ὠ'},
      {U'ᾼ', U'ᾳ'},
      {U'µ', U'μ'},
      // Cyrillic
      {U'Ё', U'ё'},
      {U'Ђ', U'ђ'},
      {U'И', U'и'},
      {U'Я', U'я'},
      {U'Ґ', U'ґ'},
      {U'Ѣ', U'ѣ'},
      {U'Ӏ', U'ӏ'},
      {U'Ӂ', U'ӂ'},
      {U'Ԯ', U'ԯ'},
      {U'Ꙋ', U'ꙋ'},
      // left as they are: small letters, letters of no case, other scripts, no letters
      {U'a', U'a'},
      {U'é', U'é'},
      {U'ß', U'ß'},
      {U'ı', U'ı'},
      {U'ŉ', U'ŉ'},
      {U'σ', U'σ'},
      {U'ΐ', U'ΐ'},
      {U'я', U'я'},
      {U'×', U'×'},
      {U'Ա', U'Ա'},
      {U'Ⴀ', U'Ⴀ'},
      {U'中', U'中'},
      {U'1', U'1'},
      {U'@', U'@'},
      {U'[', U'['},
      {0x10FFFF, 0x10FFFF},
  };
  for (const auto& [c, small] : cases)
    EXPECT_EQ(static_cast<uint32_t>(folded_case(c)), static_cast<uint32_t>(small))
        << std::hex << static_cast<uint32_t>(c);
}

// A folded letter is a small one: folding it again leaves it, for every character.
TEST(LetterCase, FoldingTwiceIsFoldingOnce) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c)
    ASSERT_EQ(static_cast<uint32_t>(folded_case(folded_case(c))),
              static_cast<uint32_t>(folded_case(c)))
        << std::hex << static_cast<uint32_t>(c);
}

}  // namespace
