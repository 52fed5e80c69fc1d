// Alignment rows: blocks of asterisks at the label positions, within the row buffers.
#include "engine/run/cadrage.h"

#include "engine/run/sink.h"
#include "run_support.h"

namespace runtest {
namespace {

class CadrageTest : public RunTest {
 protected:
  // One alignment row of format f, as written.
  std::string row(const Format& f) {
    // The format reaches cadrage through shared state, since its only argument is the sink, so it
    // must be set before the call.
    use_format(f);
    poutput = textfile::Writer::create(outputfile, textfile::Mode::text);
    PrinterBytes bytes(*poutput);
    cadrage(bytes);
    // Closing comes before reading the file back, and is checked so that a failed write does not
    // pass for a short row.
    EXPECT_TRUE(poutput->close());
    poutput.reset();
    return slurp(outputfile);
  }
};

TEST_F(CadrageTest, WideLabelGetsSeventySixAsterisksAndTheNextStartsEarly) {
  std::string block(76, '*');
  // The second block starts at column 77, counted from 0: the 76 asterisks plus H, not C plus H,
  // which would give 81.
  EXPECT_EQ(row({.N = 2, .C = 80, .L = 1, .H = 1}), block + " " + block + " \r\n");
}

TEST_F(CadrageTest, MarginAboveEightyTwoLengthensTheFirstBlock) {
  // The blanks stop at 82 and asterisks fill the other 8 columns of the margin: 82 + 18 = 90 + 10,
  // so the second block keeps its place.
  EXPECT_EQ(row({.N = 2, .C = 10, .L = 1, .M = 90, .H = 1}),
            std::string(82, ' ') + std::string(18, '*') + " " + std::string(10, '*') + " \r\n");
}

TEST_F(CadrageTest, NoLineWritesOnlyTheEmptyLines) {
  EXPECT_EQ(row({.N = 2, .C = 10, .L = 0, .V = 2}), "\r\n\r\n");
}

TEST_F(CadrageTest, NoLabelAcrossLeavesTheMarginOnly) {
  EXPECT_EQ(row({.N = 0, .C = 10, .L = 2, .M = 3}), "   \r\n   \r\n");
}

TEST_F(CadrageTest, LineLongerThanTheBufferIsCut) {
  for (const Edition* e : {&terminal_edition, &windowed_edition}) {
    fresh(*e);
    std::string out = row({.N = 5, .C = 76, .L = 1, .H = 2});
    // Uncut, the line would take 5 * (76 + 2) = 390 columns; the line end is written beyond the
    // limit.
    ASSERT_EQ(out.size(), static_cast<std::size_t>(e->ligne_max) + 2);
    EXPECT_EQ(out.substr(0, 79), std::string(76, '*') + "  *");
  }
}

TEST_F(CadrageTest, RunPrintsPagesTimesRowsOfAlignment) {
  use_format({.N = 1, .C = 2, .L = 2, .V = 1, .R = 3, .P = 2, .before = "B", .after = "A"});
  screen_job({"z", ""});
  msg.answers = {1};
  std::string row = "**\r\n**\r\n\r\n";
  // Each alignment page ends with A and then B, so the label prints on a page already begun.
  EXPECT_EQ(run(), "B" + row + row + row + "AB" + row + row + row + "AB" + "z \r\n  \r\n\r\nABA");
}

}  // namespace
}  // namespace runtest
