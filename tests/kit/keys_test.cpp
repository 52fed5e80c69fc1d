/*
 * Feeds terminal byte strings through the console decoder and then the kit's key translation, and
 * compares the resulting pairs of character and scan code. Both stages run in every call of the
 * helper, so a failure can come from either one. The cases cover plain characters, keys without a
 * character, and escape-prefixed characters, which become one key or two.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keydecoder.h"
#include "win/kit/kit_keys.h"

namespace {

// What the kit gets from the bytes a terminal sends for one key.
std::vector<BiosKey> bios_from(const std::string& bytes) {
  console::Step step = console::decode_step(bytes, true, console::DecoderSettings{});
  EXPECT_EQ(step.status, console::Step::found) << bytes;
  // Room for two results, because an escape-prefixed character can come back as Escape plus the
  // character. Returning exactly n entries lets the comparisons check the count too.
  BiosKey out[2];
  int n = bios_keys(step.key, out);
  return std::vector<BiosKey>(out, out + n);
}

TEST(KeysTest, OrdinaryKeysCarryTheirUsScanCodes) {
  struct Case {
    std::string bytes;
    BiosKey key;
  };
  // The NUL case is built with an explicit length, since a literal would convert to an empty
  // string. The two UTF-8 bytes of e acute become the single code 130 with scan code 0.
  for (const Case& c :
       {Case{"\r", {13, 28}}, Case{"\x1b", {27, 1}}, Case{" ", {32, 57}}, Case{"\t", {9, 15}},
        Case{"\x7f", {8, 14}}, Case{"\b", {8, 14}}, Case{"a", {'a', 30}}, Case{"A", {'A', 30}},
        Case{"q", {'q', 16}}, Case{"z", {'z', 44}}, Case{"1", {'1', 2}}, Case{"0", {'0', 11}},
        Case{";", {';', 39}}, Case{"\x03", {3, 46}}, Case{std::string(1, '\0'), {0, 3}},
        Case{"\xc3\xa9", {130, 0}}}) {
    EXPECT_EQ(bios_from(c.bytes), (std::vector<BiosKey>{c.key})) << c.bytes;
  }
}

TEST(KeysTest, ExtendedKeysHaveNoCharacter) {
  struct Case {
    std::string bytes;
    int scan;
  };
  // Escape plus a digit stands for a function key: 1 gives 59, 5 gives 63, and 0 counts as ten and
  // gives 68. The literals are split so that the digit is not read as part of the hex escape.
  for (const Case& c :
       {Case{"\x1bOP", 59}, Case{"\x1b[21~", 68}, Case{"\x1b[A", 72}, Case{"\x1b[B", 80},
        Case{"\x1b[D", 75}, Case{"\x1b[C", 77}, Case{"\x1b[H", 71}, Case{"\x1b[F", 79},
        Case{"\x1b[Z", 15}, Case{"\x1b[3~", 83},
        Case{"\x1b"
             "1",
             59},
        Case{"\x1b"
             "0",
             68},
        Case{"\x1b"
             "5",
             63}}) {
    EXPECT_EQ(bios_from(c.bytes), (std::vector<BiosKey>{BiosKey{0, c.scan}})) << c.bytes;
  }
}

TEST(KeysTest, AltLetterGivesTheFrenchKeyScanCode) {
  struct Case {
    char letter;
    int scan;
  };
  // Scan codes name key positions, so the letter a gives 16, the position that q has in the US
  // table above.
  for (Case c :
       {Case{'a', 16}, Case{'A', 16}, Case{'q', 30}, Case{'f', 33}, Case{'i', 23}, Case{'p', 25},
        Case{'e', 18}, Case{'x', 45}, Case{'w', 44}, Case{'z', 17}, Case{'m', 39}, Case{'n', 49}}) {
    EXPECT_EQ(bios_from(std::string("\x1b") + c.letter), (std::vector<BiosKey>{BiosKey{0, c.scan}}))
        << c.letter;
    EXPECT_EQ(azerty_scan_code(c.letter), c.scan);
  }
  // A digit and values outside the letters give 0, including a negative one.
  EXPECT_EQ(azerty_scan_code('1'), 0);
  EXPECT_EQ(azerty_scan_code(200), 0);
  EXPECT_EQ(azerty_scan_code(-5), 0);
}

TEST(KeysTest, AltWithAnotherCharacterIsEscapeThenTheCharacter) {
  EXPECT_EQ(bios_from("\x1b;"), (std::vector<BiosKey>{BiosKey{27, 1}, BiosKey{';', 39}}));
}

}  // namespace
