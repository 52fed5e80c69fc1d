// Values at the edges: the number reader around the 16-bit limits, and lines exactly as
// long as a read takes, one longer, far longer, with a zero byte inside, or no line at
// all, through each reader of the programs' files, in both programs.
#include <string>
#include <vector>

#include "engine/core/number.h"
#include "engine/job/formats.h"
#include "engine/records/input.h"
#include "engine_fixture.h"
#include "tests/support/case_name.h"

namespace {

struct NumberCase {
  const char* text;
  int16_t value;
};

class NumberBoundaries : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberBoundaries, ReadAsAtolKeepingTheLowSixteenBits) {
  EXPECT_EQ(read_int16(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Edges, NumberBoundaries,
    ::testing::Values(NumberCase{"", 0}, NumberCase{"0", 0}, NumberCase{"32767", 32767},
                      NumberCase{"32768", -32768}, NumberCase{"-32768", -32768},
                      NumberCase{"-32769", 32767},
                      // 10^20 - 1: 10^20 is a multiple of 2^16, so the low bits are all ones.
                      NumberCase{"99999999999999999999", -1}, NumberCase{"12abc", 12},
                      NumberCase{" 7", 7}, NumberCase{"+5", 5}, NumberCase{"-", 0}),
    [](const auto& info) { return testsupport::spelled(info.param.text); });

/// A line of the given length (not counting its line end).
std::string line_of(std::size_t n, char c = 'x') {
  return std::string(n, c);
}

class LineBoundaries : public EngineTest {
 protected:
  /// Field 1 of every record of a delimited data file holding bytes.
  std::vector<std::string> records(const std::string& bytes) {
    delimiteur = ";";
    EXPECT_EQ(open_input(write("data.txt", bytes), std::nullopt), InputKind::delimited);
    std::vector<std::string> fields;
    for (read_record(true); res; read_record(false)) {
      split_record();
      EXPECT_LE(champ[1].size(), LIGNE::limit());
      fields.emplace_back(champ[1].view());
      if (fields.size() > bytes.size() + 1) break;  // a reader that never ends fails here
    }
    return fields;
  }
  /// Loads bytes as the formats file; returns MAXFORMAT.
  int formats(const std::string& bytes) {
    format_name = write("formats.txt", bytes);
    EXPECT_TRUE(open_formats());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int n = read_formats();
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    close_formats();
    format_name = "formats.txt";
    return n;
  }
  /// nbrechamp after loading bytes as the layout file.
  int layout(const std::string& bytes) {
    auto in = textfile::Reader::open(write("format.def", bytes), textfile::Mode::text);
    EXPECT_TRUE(in);
    testing::internal::CaptureStdout();
    load_layout(*in);
    testing::internal::GetCapturedStdout();
    return nbrechamp;
  }
};

TEST_F(LineBoundaries, DelimitedRecordsAtTheBufferSize) {
  for (const Edition* e : {&terminal_edition, &windowed_edition}) {
    use(*e);
    const std::size_t max = LIGNE::limit();
    SCOPED_TRACE(max);
    // One character short of the buffer: one record, its line end made the delimiter.
    EXPECT_EQ(records(line_of(max - 1) + "\r\n"), std::vector<std::string>{line_of(max - 1)});
    // Exactly the buffer: one record too, its line end taken with it (CR LF or LF).
    EXPECT_EQ(records(line_of(max) + "\r\n"), std::vector<std::string>{line_of(max)});
    EXPECT_EQ(records(line_of(max) + "\nnext\n"), (std::vector<std::string>{line_of(max), "next"}));
    // One more: the last character is a record of its own.
    EXPECT_EQ(records(line_of(max + 1) + "\r\n"), (std::vector<std::string>{line_of(max), "x"}));
    // 100 KB on one line: read in pieces of the buffer's size, every byte once.
    const std::size_t big = 100 * 1024;
    std::vector<std::string> pieces = records(line_of(big) + "\r\n");
    ASSERT_EQ(pieces.size(), (big + max - 1) / max);
    std::size_t total = 0;
    for (auto& p : pieces) total += p.size();
    EXPECT_EQ(total, big);
    // A zero byte ends the text of its line; the line's other records are unharmed.
    EXPECT_EQ(records(std::string("ab\0cd;ef\r\nnext;\r\n", 17)),
              (std::vector<std::string>{"ab", "next"}));
    // An empty file has no record at all.
    EXPECT_TRUE(records("").empty());
  }
}

TEST_F(LineBoundaries, FormatsLinesAtTheBufferSize) {
  for (const Edition* e : {&terminal_edition, &windowed_edition}) {
    use(*e);
    const std::size_t max = static_cast<std::size_t>(edition().ligne_max);
    const std::string head = "Nom;1;2;3;4;5;6;7;8;;";
    // A line that fits with its line end: one format, its last string whole.
    EXPECT_EQ(formats(head + line_of(max - head.size() - 2) + ";\r\n"), 1);
    EXPECT_EQ(aprpagimp[1].size(), max - head.size() - 2);
    // One that fills the read exactly: its line end makes a blank line, a slot of its own.
    EXPECT_EQ(formats(head + line_of(max - head.size() - 1) + ";\r\n"), 2);
    EXPECT_EQ(aprpagimp[1].size(), max - head.size() - 1);
    EXPECT_TRUE(libelle[2].empty());
    // 100 KB on one line: only the first 17 pieces are loaded, every one in its slot.
    EXPECT_EQ(formats(head + line_of(100 * 1024) + ";\r\n"), MAX_FORMATS);
    EXPECT_EQ(libelle[2], line_of(LIBELLE_MAX));
    // A zero byte ends the line's text: the fields after it are missing, not garbage.
    EXPECT_EQ(formats(std::string("Nom;1;2\0;3;4;5;6;7;8;;;\r\nB;1;1;1;1;1;1;1;1;;;\r\n", 46)), 2);
    EXPECT_EQ(etilar[1], 1);
    EXPECT_EQ(maxcareti[1], 2);
    EXPECT_EQ(maxligeti[1], 0);
    EXPECT_EQ(libelle[2], "B");
    EXPECT_EQ(formats(""), 0);
  }
}

TEST_F(LineBoundaries, LayoutLineAtTheBufferSize) {
  for (const Edition* e : {&terminal_edition, &windowed_edition}) {
    use(*e);
    const std::size_t max = LIGNE::limit();
    // Widths "1;" repeated up to the buffer: no more tokens than lc holds, however long.
    std::string widths;
    while (widths.size() + 2 <= max) widths += "1;";
    EXPECT_EQ(layout(widths + "\r\n"),
              std::min<int>(static_cast<int>(widths.size() / 2) + 1, edition().layout_widths - 1));
    EXPECT_LT(layout(line_of(100 * 1024, ';') + "5;" + line_of(100 * 1024, '7') + "\r\n"),
              edition().layout_widths);
    EXPECT_EQ(layout(std::string("10;2\0;30;\r\n", 11)), 2);
    EXPECT_EQ(lc[2], 2);
    EXPECT_EQ(layout(""), 0);
  }
}

}  // namespace
