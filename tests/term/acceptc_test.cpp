// The line editor and the screen primitives, with keys fed by the test and the screen
// output captured.
#include "term/acceptc.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "term/term_keys.h"
#include "term/term_screen.h"

namespace {

// One key as the test feeds it. The same code can belong to an ordinary key or an extended one, so
// the flag travels with it and is reported through car, 0 meaning extended.
struct K {
  int code;
  bool extended = false;
};
constexpr K DEL{127}, ENTER{13}, BACKSPACE{8}, UP{72, true}, F1{59, true}, LEAVE{69, true};

// Feeds keys to readchar and collects what the primitives write.
class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both hooks capture this fixture, so TearDown must clear them before the object goes away.
    set_screen_sink([this](std::string_view s) { screen += s; });
    set_key_source([this](int* car) {
      // Running out of keys is a failure of the test, and the answer is Enter so that acceptc
      // returns instead of asking forever.
      if (keys.empty()) {
        ADD_FAILURE() << "acceptc read past the last key";
        *car = 1;
        return 13;
      }
      K k = keys.front();
      keys.pop_front();
      *car = k.extended ? 0 : 1;
      return k.code;
    });
  }
  void TearDown() override {
    set_screen_sink({});
    set_key_source({});
    EXPECT_TRUE(keys.empty()) << "keys left unread";
  }
  void type(std::string_view text) {
    // Reading the text as unsigned char keeps high codes positive: "\x82" is queued as 130, not as
    // a negative number where char is signed.
    for (unsigned char c : text) keys.push_back({c});
  }

  std::deque<K> keys;
  std::string screen;
  // Starts non-empty, so an empty result shows that acceptc itself ended the string.
  char buffer[16] = "garbage";
};

TEST_F(Keyboard, LengthZeroRingsForEveryPrintableKey) {
  type("ab\x82");
  keys.push_back(ENTER);
  EXPECT_EQ(acceptc(buffer, 0), 13);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(screen, "\a\a\a");
}

TEST_F(Keyboard, FullFieldRingsButKeepsWhatFits) {
  type("1234");
  keys.push_back(ENTER);
  EXPECT_EQ(acceptc(buffer, 3), 13);
  EXPECT_STREQ(buffer, "123");
  EXPECT_EQ(screen, "123\a");
}

TEST_F(Keyboard, DelErasesThenRingsOnAnEmptyField) {
  type("A");
  keys.push_back(DEL);
  keys.push_back(DEL);
  type("B");
  keys.push_back(ENTER);
  EXPECT_EQ(acceptc(buffer, 5), 13);
  EXPECT_STREQ(buffer, "B");
  // An erase is backspace, blank, backspace. The second Del finds nothing to erase and rings, and
  // B then lands in the first place.
  EXPECT_EQ(screen, "A\b \b\aB");
}

TEST_F(Keyboard, DelStillErasesOnAFullField) {
  type("12");
  keys.push_back(DEL);
  type("3");
  keys.push_back(ENTER);
  EXPECT_EQ(acceptc(buffer, 2), 13);
  // The limit counts the characters held, not the keys typed: Del brings 2 back to 1, so the 3
  // fits.
  EXPECT_STREQ(buffer, "13");
}

struct Ending {
  K key;
  int result;
  const char* name;
};

TEST_F(Keyboard, ControlAndExtendedKeysEndTheInput) {
  const Ending endings[] = {
      {BACKSPACE, 8, "Backspace"},   {UP, 72, "Up"},           {F1, 59, "F1"},
      {LEAVE, 69, "leave key"},      {K{27}, 27, "Escape"},    {K{9}, 9, "Tab"},
      {K{0, true}, 0, "extended 0"}, {K{80, true}, 80, "Down"}};
  for (const Ending& e : endings) {
    screen.clear();
    type("A");
    keys.push_back(e.key);
    EXPECT_EQ(acceptc(buffer, 5), e.result) << e.name;
    EXPECT_STREQ(buffer, "A") << e.name;
    // The ending key leaves no echo and no bell, only the A typed before it.
    EXPECT_EQ(screen, "A") << e.name;
  }
}

// A field that takes a Tab typed first holds it as its character, shown as the screens
// show control characters; any other Tab still ends the input, and so does one of a field
// that takes none.
TEST_F(Keyboard, ATabTypedFirstIsTheCharacterOfAFieldThatTakesIt) {
  constexpr K TAB{9};
  struct Case {
    std::vector<K> keys;
    TabKey tab;
    int result;
    const char* held;
    const char* shown;
  } cases[] = {
      {{TAB, ENTER}, TabKey::first_typed, 13, "\t", "?"},
      {{TAB, DEL, TAB, ENTER}, TabKey::first_typed, 13, "\t", "?\b \b?"},
      {{TAB, TAB}, TabKey::first_typed, 9, "\t", "?"},
      {{K{';'}, TAB}, TabKey::first_typed, 9, ";", ";"},
      {{TAB, K{';'}, ENTER}, TabKey::first_typed, 13, "\t", "?\a"},
      {{TAB}, TabKey::ends, 9, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    screen.clear();
    keys.assign(c.keys.begin(), c.keys.end());
    EXPECT_EQ(acceptc(buffer, 1, {}, c.tab), c.result);
    EXPECT_STREQ(buffer, c.held);
    EXPECT_EQ(screen, c.shown);
  }
}

TEST_F(Keyboard, ExtendedKeyEndsAFullField) {
  type("xyz");
  keys.push_back(UP);
  EXPECT_EQ(acceptc(buffer, 3), 72);
  EXPECT_STREQ(buffer, "xyz");
}

TEST_F(Keyboard, ExtendedCodeOfAPrintableValueStillEnds) {
  // Extended codes 72 and 80 are the letters H and P; only the kind of key tells them apart.
  keys.push_back({'H'});
  keys.push_back({'H', true});
  EXPECT_EQ(acceptc(buffer, 5), 'H');
  EXPECT_STREQ(buffer, "H");
}

TEST_F(Keyboard, HighCodesAreStoredAndEchoed) {
  keys.push_back({130});
  keys.push_back({255});
  keys.push_back(ENTER);
  EXPECT_EQ(acceptc(buffer, 5), 13);
  EXPECT_STREQ(buffer, "\x82\xff");
  EXPECT_EQ(screen, "\x82\xff");
}

TEST_F(Keyboard, PosWritesTheCursorSequence) {
  pos(8, 3);
  EXPECT_EQ(screen, "\x1b[8;3H");
  // ESC [ 8 ; 3 H is six bytes, so a terminating zero sent along would show here.
  EXPECT_EQ(screen.size(), 6u);
  screen.clear();
  pos(24, 80);
  EXPECT_EQ(screen, "\x1b[24;80H");
}

TEST_F(Keyboard, ClsHomesAndErases) {
  CLS();
  EXPECT_EQ(screen, "\x1b[H\x1b[2J");
}

}  // namespace
