// Byte-exact outputs of whole printing runs, each against a small expected file.
#include "engine/run/cadrage.h"
#include "engine/run/sink.h"
#include "run_support.h"

namespace runtest {
namespace {

using OutputTest = RunTest;

// The jobs on this data name fields 1, 3 and 4, so the "x" of field 2 must not be printed. The
// second name has 16 characters and is cut by a label of 12.
constexpr char kWorkedData[] = "Marie;x;rue;9\nJean-Baptiste Du;x;A;7\n";

// Field j printed between Esc E and Esc F.
void bold_field(int j) {
  // The character '1' rather than the number 1, because the terminal edition takes no other flag
  // in these tests.
  attr[j] = '1';
  // The escape and its letter are two literals because E is a hexadecimal digit: written together,
  // "\x1bE" would be read as one character code. The same holds for F below.
  avtchamp[j] =
      "\x1b"
      "E";
  aprchamp[j] =
      "\x1b"
      "F";
}

TEST_F(OutputTest, WorkedExampleTwoAcrossLinesOf32) {
  use_format({.N = 2, .C = 12, .L = 2, .M = 2, .H = 3, .V = 1, .R = 8});
  delimited_job(dir, kWorkedData, {"1", "3+4"});
  std::string out = run();
  EXPECT_EQ(out, fixture("worked_example.out"));
  // A line is the margin of 2 and two labels of 12 + 3, so 32 characters, and no page string
  // stands before the first one.
  EXPECT_EQ(out.find("\r\n"), 32u);
  EXPECT_EQ(msg.all(), "Please wait ...\n     2 etiquettes.\n");
}

TEST_F(OutputTest, SameJobTwicePrintsTheSameLabels) {
  use_format({.N = 2, .C = 12, .L = 2, .M = 2, .H = 3, .V = 1, .R = 8});
  delimited_job(dir, kWorkedData, {"1", "3+4"});
  EXPECT_EQ(run(), fixture("worked_example.out"));
  // The second run must read the data from its start again and replace the output, not add to it.
  EXPECT_EQ(run(), fixture("worked_example.out"));
}

TEST_F(OutputTest, AlignmentRowOfThreeLabels) {
  use_format({.N = 3, .C = 10, .L = 2, .M = 4, .H = 2, .V = 1});
  poutput = textfile::Writer::create(outputfile, textfile::Mode::text);
  PrinterBytes bytes(*poutput);
  cadrage(bytes);
  ASSERT_TRUE(poutput->close());
  EXPECT_EQ(slurp(outputfile), fixture("alignment_example.out"));
  EXPECT_EQ(impr[1].view(), "    **********  **********  **********  ");
}

TEST_F(OutputTest, OneAlignmentPageOfThreeRowsThenTheLabels) {
  use_format({.N = 1, .C = 4, .L = 1, .R = 3, .P = 1, .before = "[B]", .after = "[A]"});
  screen_job({"abc"});
  msg.answers = {2};
  EXPECT_EQ(run(), fixture("one_alignment_page.out"));
}

TEST_F(OutputTest, TwoRowsPerPageCloseAfterRowsTwoFourAndFive) {
  use_format({.N = 1, .C = 2, .L = 1, .R = 2, .before = "[B]", .after = "[A]"});
  screen_job({"x"});
  msg.answers = {5};
  EXPECT_EQ(run(), fixture("two_rows_per_page.out"));
}

TEST_F(OutputTest, NoRowsPerPageEndsThePageOnlyAtTheEndOfTheData) {
  for (const Edition* e : {&terminal_edition, &windowed_edition}) {
    fresh(*e);
    use_format({.N = 3, .C = 1, .L = 1, .H = 1, .R = 0, .before = "<", .after = ">"});
    // Five labels, three across, make a full row and one of two. The opening string comes once
    // before them, and the end of the data adds the "><>".
    delimited_job(dir, "a\nb\nc\nd\ne\n", {"1"});
    EXPECT_EQ(run(), "<a b c \r\nd e \r\n><>") << e->windowed;
  }
}

TEST_F(OutputTest, FieldARecordLacksPrintsEmpty) {
  for (const Edition* e : {&terminal_edition, &windowed_edition}) {
    fresh(*e);
    use_format({.N = 1, .C = 2, .L = 3});
    // The record "q" follows one with three fields, so a "y" or "z" left from it would show on its
    // second and third lines.
    delimited_job(dir, "a;y;z\nq\nb;;w\n", {"1", "2", "3"});
    EXPECT_EQ(run(), "a \r\ny \r\nz \r\nq \r\n  \r\n  \r\nb \r\n  \r\nw \r\n\f") << e->windowed;
  }
}

TEST_F(OutputTest, LineOfTheBuffersLengthIsOneLabel) {
  for (const Edition* e : {&terminal_edition, &windowed_edition}) {
    fresh(*e);
    use_format({.N = 1, .C = 1, .L = 2});
    // The first field and ";y" together fill a LIGNE to its limit, which leaves no room for the
    // line end. That must still go with its line, after CR LF as after LF alone: left behind, it
    // could pass for another record and raise the count above 2.
    const std::string line = std::string(LIGNE::limit() - 2, 'x') + ";y";
    delimited_job(dir, line + "\r\n" + line + "\n", {"1", "2"});
    EXPECT_EQ(run(), "x\r\ny\r\nx\r\ny\r\n\f") << e->windowed;
    EXPECT_NE(msg.all().find("     2 "), std::string::npos) << msg.all();
  }
}

TEST_F(OutputTest, FiveScreenLabelsTwoAcrossMakeThreeRows) {
  use_format({.N = 2, .C = 3, .L = 1, .H = 1, .R = 3});
  screen_job({"ab"});
  msg.answers = {5};
  EXPECT_EQ(run(), fixture("five_screen_labels.out"));
  EXPECT_EQ(msg.all(), "Please wait ...\n     5 etiquettes.\n");
}

TEST_F(OutputTest, LongFieldIsCutAndTheNextFieldDropped) {
  use_format({.N = 1, .C = 6, .L = 1, .M = 1, .H = 2});
  // The 11 letters are cut to the 6 columns of the label, which leaves none for "zz".
  delimited_job(dir, "ABCDEFGHIJK;zz\n", {"1+2"});
  EXPECT_EQ(run(), fixture("field_cut.out"));
}

TEST_F(OutputTest, AttributeStringsTakeNoColumnOnPaper) {
  use_format({.N = 2, .C = 5, .L = 1, .H = 1});
  delimited_job(dir, "a;xy\nb;zw\n", {"2"});
  bold_field(2);
  EXPECT_EQ(run(), fixture("attribute_field2.out"));
}

// The attribute bytes counted in a row's lines are that row's alone: the next row starts
// its right edge from the format again.
TEST_F(OutputTest, AttributeOnAFieldOverTwoRowsTakesNoColumnOnEither) {
  use_format({.N = 1, .C = 5, .L = 2, .M = 1, .H = 2});
  delimited_job(dir, "a;xy\nb;zw\n", {"1", "2"});
  bold_field(2);
  EXPECT_EQ(run(), fixture("attribute_two_rows.out"));
}

TEST_F(OutputTest, LineFeedInAControlStringGoesOutAsCrLf) {
  // The doubled backslash passes on the four characters \010, the form a page string is written
  // in; the line feed meant is character 10 in decimal.
  use_format({.N = 1, .C = 1, .L = 1, .before = "\\010"});
  screen_job({"q"});
  msg.answers = {1};
  EXPECT_EQ(run(), fixture("line_feed_string.out"));
}

TEST_F(OutputTest, EmptyDataFilePrintsNoLabelAndCountsZero) {
  use_format({.N = 1, .C = 2, .L = 1, .R = 1, .P = 1, .before = "[B]"});
  delimited_job(dir, "", {"1"});
  EXPECT_EQ(run(), fixture("empty_data.out"));
  EXPECT_EQ(msg.all(), "Please wait ...\n     0 etiquettes.\n");
}

}  // namespace
}  // namespace runtest
