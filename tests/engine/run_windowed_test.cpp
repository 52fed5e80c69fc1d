// Where the windowed edition's run parts from the terminal edition's: its messages,
// its attribute test, its field cleaning, its longer lines and its displacement argument.
#include "run_support.h"

namespace runtest {
namespace {

class WindowedRunTest : public RunTest {
 protected:
  void SetUp() override { fresh(windowed_edition); }
};

TEST_F(WindowedRunTest, WorkedExamplePrintsTheSameBytes) {
  use_format({.N = 2, .C = 12, .L = 2, .M = 2, .H = 3, .V = 1, .R = 8});
  delimited_job(dir, "Marie;x;rue;9\nJean-Baptiste Du;x;A;7\n", {"1", "3+4"});
  EXPECT_EQ(run(), fixture("worked_example.out"));
  // The windowed messages carry no line feed, unlike those of the terminal edition, and the
  // accented letter is byte 82 of the old PC code pages.
  EXPECT_EQ(msg.shown, (std::vector<std::string>{"Please wait ...", "     2 \x82tiquettes."}));
}

TEST_F(WindowedRunTest, AnyNonZeroFlagSetsTheAttribute) {
  for (const Edition* e : {&terminal_edition, &windowed_edition}) {
    fresh(*e);
    use_format({.N = 1, .C = 4, .L = 1});
    screen_job({"ab"});
    attr[1] = 1;  // a flag, not the character "1"
    avtchamp[1] = "<";
    aprchamp[1] = ">";
    msg.answers = {1};
    // The number 1 is not the character '1', so the terminal edition prints the field plain. Where
    // the marks are printed they come on top of the 4 columns.
    EXPECT_EQ(run(), e->windowed ? "<ab>  \r\n\f" : "ab  \r\n\f");
  }
}

TEST_F(WindowedRunTest, FieldsLoseControlCharactersThenEveryTrailingBlank) {
  for (const Edition* e : {&terminal_edition, &windowed_edition}) {
    fresh(*e);
    use_format({.N = 1, .C = 8, .L = 1});
    delimited_job(dir, "ab  \t;c\n", {"1+2"});
    // The terminal edition keeps two blanks of the field before the one that separates it from
    // "c"; the windowed edition keeps just the separating one.
    EXPECT_EQ(run(), e->windowed ? "ab c    \r\n\f" : "ab   c  \r\n\f");
  }
}

TEST_F(WindowedRunTest, LinesReachTheLongerBuffer) {
  // The line ends at 299 characters: 82 of margin, 120 for the first label and 97 for the second,
  // which is cut there. Nothing of the third is left.
  use_format({.N = 3, .C = 120, .L = 1, .M = 82, .H = 0});
  screen_job({std::string(150, 'x')});
  msg.answers = {3};
  std::string out = run();
  EXPECT_EQ(out, std::string(82, ' ') + std::string(120, 'x') + std::string(97, 'x') + "\r\n\f");
}

TEST_F(WindowedRunTest, DisplacementComesFromTheArgument) {
  use_format({.N = 1, .C = 3, .L = 1});
  // A record is 4 bytes, 3 of text and the line feed. Skipping 3 bytes puts the reading on "abc"
  // and "def"; without that the first field is "###".
  std::string layout = dir.write("format.def", "3;1;\n");  // the last field is the line end
  ASSERT_EQ(open_input(dir.write("data.txt", "###abc\ndef\n"), layout), InputKind::fixed);
  place[1].assign("1");
  EXPECT_EQ(execution(msg, {.argument = "d=3", .last = {}}), RUN_DONE);
  EXPECT_EQ(deplacement, 3);
  EXPECT_EQ(slurp(outputfile).substr(0, 10), "abc\r\ndef\r\n");
  // The same job without the argument must start at the first byte again: the displacement of one
  // run is not kept for the next.
  EXPECT_EQ(execution(msg), RUN_DONE);
  EXPECT_EQ(deplacement, 0);
  EXPECT_EQ(slurp(outputfile).substr(0, 5), "###\r\n");
}

}  // namespace
}  // namespace runtest
