// A big input read ahead from a second thread, its plain lines found there: the records
// it gives are those of the same file read a buffer at a time on the program's thread,
// whatever lies at the buffers' edges.
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/files/line_taker.h"
#include "engine/files/textfile.h"
#include "engine_fixture.h"

namespace {

using textfile::Mode;
using textfile::Reader;

constexpr std::size_t kBuffer = 1 << 16;
constexpr std::size_t kMax = 254;

// A record as a run reads it: the fast way when it takes the line (P, with its cuts
// checked against the text), else the plain way (L), a line read to the limit followed
// by its line end when one comes next, as a record that is whole.
std::vector<std::string> records(const std::string& file, bool ahead) {
  textfile::set_read_ahead(ahead);
  std::vector<std::string> got;
  auto in = Reader::open(file, Mode::text);
  if (!in) return {"cannot open"};
  bool read_ahead = false;
  uint16_t at[8];
  LIGNE l;
  for (;;) {
    Reader::Cuts cuts{at, 8};
    if (in->take_plain_line(l, kMax, ';', cuts)) {
      std::string text(l.view()), where;
      for (std::size_t i = 0; i < cuts.count; ++i) where += std::to_string(at[i]) + ",";
      std::string expected;
      for (std::size_t i = 0, n = 0; i < text.size() && n < 8; ++i)
        if (text[i] == ';') expected += std::to_string(i) + ",", ++n;
      if (where != expected) got.push_back("bad cuts " + where + " for " + text);
      got.push_back(text + "\n");
    } else if (in->read_line(l, kMax)) {
      std::string text(l.view());
      if (text.size() == kMax && text.back() != '\n' && in->take_line_end()) text += "\n";
      got.push_back(text);
    } else {
      break;
    }
    read_ahead = read_ahead || in->reads_ahead();
  }
  textfile::set_read_ahead(true);
  if (read_ahead != ahead) got.push_back(ahead ? "not read ahead" : "read ahead");
  return got;
}

// Records whose texts, split where the plain way splits them, are the same.
std::string joined(const std::vector<std::string>& r) {
  std::string all;
  for (const std::string& s : r) all += s;
  return all;
}

class ReadAhead : public EngineTest {};

// Plain records of every length, some with control bytes or too long for a record,
// CR LF and LF line ends, over seven buffers, and lines planted at the buffers' edges: a
// line read to its limit whose CR is a buffer's last byte (with a line feed after it, and
// without), a CR LF split by one.
std::string mixed_data() {
  std::string data;
  uint32_t seed = 12345;
  const auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  const auto fill_to = [&](std::size_t size) {
    while (data.size() < size) {
      std::string line;
      const uint32_t fields = 1 + next(9), kind = next(40);
      for (uint32_t f = 0; f < fields; ++f) {
        if (f > 0) line += ';';
        line += std::string(next(30), static_cast<char>('a' + f));
      }
      if (kind == 0) line += '\t';
      if (kind == 1) line += std::string(300, 'L');
      data += line + (next(2) ? "\r\n" : "\n");
    }
    data.resize(size);
  };
  for (std::size_t edge : {3 * kBuffer, 5 * kBuffer}) {
    fill_to(edge - 2 - kMax);
    data += "\n" + std::string(kMax, 'x') + (edge == 3 * kBuffer ? "\r\ny;z\n" : "\rq;z\n");
  }
  fill_to(7 * kBuffer - 1);
  data +=
      "\r\nlast;one\r\n\x1a"
      "after;the;end\n";
  return data;
}

TEST_F(ReadAhead, GivesTheRecordsOfTheFileReadOnOneThread) {
  write("in", mixed_data());

  const std::vector<std::string> ahead = records(path("in"), true);
  const std::vector<std::string> alone = records(path("in"), false);
  EXPECT_EQ(joined(ahead), joined(alone));
  for (const std::string& r : ahead) EXPECT_EQ(r.rfind("bad cuts", 0), std::string::npos) << r;
  ASSERT_FALSE(ahead.empty());
  EXPECT_EQ(ahead.back(), "last;one\n");
}

// Bytes as a fixed-length record reads them: those before the next control byte at once
// (the read-ahead maps where they are), the rest as lines.
std::string pieces(const std::string& file, bool ahead) {
  textfile::set_read_ahead(ahead);
  std::string got;
  auto in = Reader::open(file, Mode::text);
  LIGNE l;
  bool read_ahead = false;
  for (std::size_t n = 1;; n = n % 97 + 7) {
    if (const std::string_view plain = in->plain_ahead(n); !plain.empty()) {
      got += plain;
      in->take(plain.size());
    } else if (in->read_line(l, 1 + n % 3)) {
      got += l.view();
    } else {
      break;
    }
    read_ahead = read_ahead || in->reads_ahead();
  }
  textfile::set_read_ahead(true);
  return read_ahead == ahead ? got : "read ahead or not as asked";
}

TEST_F(ReadAhead, PlainAheadGivesTheBytesOfTheFileReadOnOneThread) {
  write("in", mixed_data());
  const std::string ahead = pieces(path("in"), true);
  EXPECT_EQ(ahead, pieces(path("in"), false));
  EXPECT_EQ(ahead.substr(ahead.size() - 9), "last;one\n");
}

TEST_F(ReadAhead, RewindStartsAgainFromTheFirstByte) {
  std::string data;
  for (int i = 0; data.size() < 4 * kBuffer; ++i) data += "record;" + std::to_string(i) + "\r\n";
  write("in", data);
  auto in = Reader::open(path("in"), Mode::text);
  std::string first(3 * kBuffer, 0);
  ASSERT_EQ(in->read(first.data(), first.size()), first.size());
  ASSERT_TRUE(in->reads_ahead());
  ASSERT_TRUE(in->rewind());
  LIGNE l;
  ASSERT_TRUE(in->read_line(l, kMax));
  EXPECT_EQ(std::string(l.view()), "record;0\n");
}

// A reading thread short of memory (its map of a buffer's lines cannot grow, or its
// taker runs out) hands the buffer over as it read it, and the run takes the same lines
// itself: nothing leaves that thread to end the program.
class Starved : public textfile::LineTaker {
 public:
  Starved() : LineTaker(textfile::plain::Scan{kMax, ';', 8}) {}
  std::size_t take(std::string_view, LIGNE&, Reader::Cuts&, long&) override {
    throw std::bad_alloc();
  }
};

TEST_F(ReadAhead, ThreadShortOfMemoryLeavesItsLinesToTheRun) {
  write("in", mixed_data());
  const std::string alone = joined(records(path("in"), false));
  // Cuts beyond what a vector may hold (it refuses them before asking for memory): the
  // thread's map cannot take a single line's.
  auto in = Reader::open(path("in"), Mode::text);
  std::string scanned;
  uint16_t at[kMax + 1];
  LIGNE l;
  for (;;) {
    Reader::Cuts cuts{at, SIZE_MAX / 4};
    if (in->take_plain_line(l, kMax, ';', cuts))
      scanned += std::string(l.view()) + "\n";
    else if (in->read_line(l, kMax))
      scanned += std::string(l.view()) + (l.size() == kMax && in->take_line_end() ? "\n" : "");
    else
      break;
  }
  EXPECT_TRUE(in->reads_ahead());
  EXPECT_EQ(scanned, alone);

  textfile::take_lines(textfile::TakeLines::every);
  auto taking = Reader::open(path("in"), Mode::text);
  taking->take_lines_with(std::make_unique<Starved>());
  std::string taken;
  for (long note = 0;;) {
    Reader::Cuts cuts{at, 8};
    if (taking->take_taken_line(l, kMax, ';', cuts, note))
      taken += "taken by a starved taker";
    else if (taking->read_line(l, kMax))
      taken += std::string(l.view()) + (l.size() == kMax && taking->take_line_end() ? "\n" : "");
    else
      break;
  }
  textfile::take_lines(textfile::TakeLines::when_ahead);
  EXPECT_EQ(taken, alone);
}

}  // namespace
