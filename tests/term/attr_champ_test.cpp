// The attribute dialog and the label screens, fed keys directly, as seen in the job state.
#include <gtest/gtest.h>

#include "engine/job/formats.h"
#include "engine/job/job.h"
#include "term/presentation_screen.h"
#include "tests/term/screen_keys.h"

namespace {

using namespace screens;

class AttrChamp : public ScreenTest {};

TEST_F(AttrChamp, ANumberAndBothStringsSwitchTheAttributeOn) {
  type("4");
  type("\\027E");
  type("\\027F");
  attr_champ();
  EXPECT_EQ(attr[4], '1');
  EXPECT_EQ(avtchamp[4], std::optional<std::string>("\x1b"
                                                    "E"));
  EXPECT_EQ(aprchamp[4], std::optional<std::string>("\x1b"
                                                    "F"));
}

TEST_F(AttrChamp, AnEmptyStringSwitchesItOffAgain) {
  type("4");
  type("<b>");
  type("</b>");
  attr_champ();
  type("4");
  type("<i>");
  type("");
  attr_champ();
  EXPECT_EQ(attr[4], 0);
  EXPECT_EQ(avtchamp[4], std::optional<std::string>("<i>"));
}

TEST_F(AttrChamp, EmptyOrOutOfRangeNumbersAreAskedAgain) {
  type("");       // empty
  type("", kUp);  // empty, whatever the key
  type("50");     // past the last attribute
  type("-1");     // below the first
  type("49");
  type("on");
  type("off");
  attr_champ();
  EXPECT_EQ(attr[49], '1');
  EXPECT_EQ(attr[50 % NATTR], 0);
  // The number field was drawn afresh for each of the five entries.
  std::size_t asked = 0;
  for (std::size_t at = 0; (at = screen.find("\x1b[2;12H__\x1b[2;12H", at)) != std::string::npos;
       ++at)
    ++asked;
  EXPECT_EQ(asked, 5u);
}

TEST_F(AttrChamp, UpGoesBackAStep) {
  type("3");
  type("a", kUp);  // back to the number
  type("7");
  type("x");
  type("y");
  attr_champ();
  EXPECT_EQ(attr[3], '1');  // its number was taken; only its activation string was typed
  EXPECT_EQ(avtchamp[3], std::optional<std::string>("a"));
  EXPECT_EQ(attr[7], '1');
  EXPECT_EQ(avtchamp[7], std::optional<std::string>("x"));
  EXPECT_EQ(aprchamp[7], std::optional<std::string>("y"));
}

class LabelScreens : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    FORMAT = 0;
    maxligeti[0] = 3;
    maxcareti[0] = 10;
  }
};

TEST_F(LabelScreens, EnterOnEveryLineKeepsTheEntriesAndNumbersTheScreenLines) {
  champ[2].assign("avant");
  type("un");
  type("");
  type("trois");
  EXPECT_EQ(tavu_ecran(), 1);
  EXPECT_EQ(champ[1].view(), "un");
  EXPECT_EQ(champ[2].view(), "avant");
  EXPECT_EQ(champ[3].view(), "trois");
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(place[k].view(), std::to_string(k));
}

TEST_F(LabelScreens, TheLeaveKeyDropsTheLineButKeepsTheEarlierOnes) {
  type("1");
  type("2+3", kLeave);
  EXPECT_EQ(tavu_champ(), 0);
  EXPECT_EQ(place[1].view(), "1");
  EXPECT_EQ(place[2].view(), "");
}

TEST_F(LabelScreens, UpStoresTheLineAndGoesBackUpOnLineOneGoesOn) {
  type("a", kUp);  // line 1: Up goes on to line 2
  type("b");
  type("c", kUp);  // line 3, stored, back to line 2
  type("");
  type("");
  EXPECT_EQ(tavu_champ(), 1);
  EXPECT_EQ(place[1].view(), "a");
  EXPECT_EQ(place[2].view(), "b");
  EXPECT_EQ(place[3].view(), "c");
}

TEST_F(LabelScreens, SizesTheScreenCannotShow) {
  struct Case {
    int lines, chars, shown;
  } cases[] = {{17, 69, 1}, {18, 10, 0}, {3, 70, 0}, {-1, 10, 0}, {3, -2, 0}, {0, 10, 1}};
  for (const Case& c : cases) {
    maxligeti[0] = static_cast<int16_t>(c.lines);
    maxcareti[0] = static_cast<int16_t>(c.chars);
    screen.clear();
    if (c.shown) {
      for (int k = 0; k < c.lines; ++k) type("");
    } else {
      type("");  // the answer to the message
    }
    EXPECT_EQ(tavu_champ(), c.shown) << c.lines << "x" << c.chars;
    EXPECT_EQ(screen.find("Trop grande...") != std::string::npos, !c.shown) << c.lines;
  }
}

}  // namespace
