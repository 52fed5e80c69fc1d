// The lines a reading thread found or took in a buffer are given only where they start
// and only for what they were found for: another max, separator or count of cuts than the
// run's, a place inside a line, or a carriage return carried in front of the data gets
// none. The buffers are made here by hand, so that nothing hangs on the thread's timing;
// and as a run asks for one scan only, the tests that read through a reader ask no other.
#include "engine/files/line_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/line_taker.h"

namespace {

using textfile::Cuts;
using textfile::LineIndex;
using textfile::plain::FoundLines;
using textfile::plain::Scan;

constexpr Scan kScan{254, ';', 8};
constexpr std::size_t kBase = 1;  // a carriage return carried in front of the data

// Three lines found one after the other, "ab;c\n" "d;e;f\r\n" "gh\n", each with its cuts.
FoundLines three_lines() {
  FoundLines found;
  found.lines = {{0, 0, {4, 5, 1}}, {5, 1, {5, 7, 2}}, {12, 3, {2, 3, 0}}};
  found.cuts = {2, 1, 3};
  found.cuts.resize(found.cuts.size() + FoundLines::kCutBlock);
  return found;
}

TEST(LineIndex, GivesAFoundLineOnlyWhereAndForWhatItWasFound) {
  // Each case: where the run stands, what it asks, whether the next line found is there,
  // and which of the lines found the index gives there (-1: none).
  struct Case {
    const char* what;
    std::size_t pos;
    Scan scan;
    bool next;
    int line;
  };
  const Case cases[] = {
      {"the first line", kBase, kScan, true, 0},
      {"another max", kBase, {253, ';', 8}, false, -1},
      {"another separator", kBase, {254, ',', 8}, false, -1},
      {"another count of cuts", kBase, {254, ';', 7}, false, -1},
      {"the carried carriage return", 0, kScan, false, -1},
      {"inside the first line", kBase + 2, kScan, false, -1},
      {"after a line taken the plain way", kBase + 5, kScan, false, 1},
      {"after two of them", kBase + 12, kScan, false, 2},
  };
  const FoundLines found = three_lines();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LineIndex index;
    index.ask(kScan);
    index.enter(&found, kBase, kScan);
    EXPECT_EQ(index.next_found_at(c.pos, c.scan), c.next);
    uint16_t at[8] = {};
    Cuts cuts{at, 8};
    const textfile::plain::Line* line = index.take_found(c.pos, c.scan, cuts);
    ASSERT_EQ(line != nullptr, c.line >= 0);
    if (!line) continue;
    const FoundLines::Found& f = found.lines[static_cast<std::size_t>(c.line)];
    EXPECT_EQ(line->taken, f.line.taken);
    ASSERT_EQ(cuts.count, f.line.count);
    for (std::size_t k = 0; k < cuts.count; ++k) EXPECT_EQ(at[k], found.cuts[f.cut_at + k]);
    // The run goes on after it: the next line found starts where this one ends.
    EXPECT_EQ(index.next_found_at(c.pos + f.line.taken, kScan), c.line < 2);
  }
}

class Taker : public textfile::LineTaker {
 public:
  Taker() : LineTaker(kScan) {}
  std::size_t take(std::string_view, LIGNE&, Cuts&, long&) override { return 0; }
};

TEST(LineIndex, GivesATakenLineOnlyWhereAndForWhatTheTakerTookIt) {
  // Two lines taken, the line between them left to the run: "AB;C" for 5 bytes at 0 (one
  // character not kept as written), "GH" for 3 bytes at 12.
  FoundLines found;
  found.taken = {{0, 0, 0, 4, 5, 1, 1}, {12, 1, 4, 2, 3, 0, 0}};
  found.text = {'A', 'B', ';', 'C', 'G', 'H'};
  found.text.resize(found.text.size() + FoundLines::kTextSlack);
  found.cuts = {2};
  found.cuts.resize(found.cuts.size() + FoundLines::kCutBlock);
  LineIndex index;
  index.take_lines_with(std::make_unique<Taker>(), true);
  index.enter(&found, kBase, std::nullopt);
  uint16_t at[8];
  Cuts cuts{at, 8};
  LIGNE out;
  long note = 0;
  EXPECT_FALSE(index.next_taken_at(kBase, {254, ',', 8}));
  EXPECT_EQ(index.take_taken(kBase, {254, ',', 8}, out, cuts, note), 0u);
  EXPECT_EQ(index.take_taken(0, kScan, out, cuts, note), 0u);
  ASSERT_TRUE(index.next_taken_at(kBase, kScan));
  EXPECT_EQ(index.pass_taken(out, cuts, note), 5u);
  EXPECT_EQ(std::string(out.view()), "AB;C");
  EXPECT_EQ(cuts.count, 1u);
  EXPECT_EQ(at[0], 2);
  EXPECT_EQ(note, 1);
  EXPECT_EQ(index.last_taken().at, kBase);
  // Past the line left to the run, the next line taken is where the run stands.
  EXPECT_TRUE(index.next_taken_at(kBase + 12, kScan));

  // A run that took the first line its own way is given the next one all the same.
  LineIndex later;
  later.take_lines_with(std::make_unique<Taker>(), true);
  later.enter(&found, kBase, std::nullopt);
  EXPECT_FALSE(later.next_taken_at(kBase + 12, kScan));
  EXPECT_EQ(later.take_taken(kBase + 12, kScan, out, cuts, note), 3u);
  EXPECT_EQ(std::string(out.view()), "GH");
  EXPECT_EQ(cuts.count, 0u);
  EXPECT_EQ(later.last_taken().at, kBase + 12);
}

}  // namespace
