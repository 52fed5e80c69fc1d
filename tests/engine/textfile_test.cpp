/*
 * Checks how a file is read as text or as bytes, by writing a small file, opening a Reader on it
 * and comparing what comes out. Text mode gives CR LF as one line feed and ends the data at byte
 * 0x1A, while binary mode passes both through. The reading calls on a Reader share one position,
 * so each test's order of calls matters. Several files begin with about 64 KiB of filler, which
 * puts the bytes under test at the edge of the reader's buffer.
 */
#include "engine/files/textfile.h"

#include <sys/stat.h>

#include "engine_fixture.h"

namespace {

using textfile::Mode;
using textfile::Reader;

class TextFile : public EngineTest {};

TEST_F(TextFile, TextLinesEndInOneLineFeed) {
  // The literal is in two parts because the "af" of "after" would otherwise be read as more digits
  // of \x1a. The lone CR in the third line is data and stays.
  write("f",
        "one\r\ntwo\nthree\rx\r\n\x1a"
        "after");
  auto in = Reader::open(path("f"), Mode::text);
  ASSERT_TRUE(in);
  std::string line;
  std::vector<std::string> got;
  while (in->read_line(line, 100)) got.push_back(line);
  EXPECT_EQ(got, (std::vector<std::string>{"one\n", "two\n", "three\rx\n"}));
}

TEST_F(TextFile, LinesAreReadInPiecesOfAtMostMax) {
  write("f", "abcdefg\n");
  auto in = Reader::open(path("f"), Mode::text);
  LIGNE l;
  // The limit cuts the line without losing anything: "abc" comes first, then "defg" with the line
  // feed, which only the last piece carries.
  ASSERT_TRUE(in->read_line(l, 3));
  EXPECT_EQ(std::string(l.view()), "abc");
  ASSERT_TRUE(in->read_line(l, 100));
  EXPECT_EQ(std::string(l.view()), "defg\n");
  EXPECT_FALSE(in->read_line(l, 100));
}

TEST_F(TextFile, CrLfAcrossTheBufferEdge) {
  // With 65535 bytes before it, the CR is the last byte of the first 65536 and its LF the first of
  // the next.
  std::string data(65535, 'x');
  data += "\r\nz";
  write("f", data);
  auto in = Reader::open(path("f"), Mode::text);
  std::string all(70000, 0);
  all.resize(in->read(all.data(), all.size()));
  EXPECT_EQ(all, std::string(65535, 'x') + "\nz");
}

TEST_F(TextFile, BinaryReadsEveryByte) {
  // The length is given because the zero byte would otherwise end the string after four bytes.
  std::string data = std::string("a\r\n\x1a\0b", 6);
  write("f", data);
  auto in = Reader::open(path("f"), Mode::binary);
  char buf[16];
  EXPECT_EQ(in->read(buf, sizeof buf), 6u);
  EXPECT_EQ(std::string(buf, 6), data);
  ASSERT_TRUE(in->rewind());
  EXPECT_EQ(in->read(buf, 2), 2u);
  EXPECT_EQ(std::string(buf, 2), "a\r");
}

TEST_F(TextFile, RewindAfterTheEndOfDataByte) {
  write("f",
        "ab\x1a"
        "cd");
  auto in = Reader::open(path("f"), Mode::text);
  char buf[8];
  EXPECT_EQ(in->read(buf, 8), 2u);
  // Reading again must not slip past the 0x1A to "cd"; only rewind leaves the ended state.
  EXPECT_EQ(in->read(buf, 8), 0u);
  ASSERT_TRUE(in->rewind());
  EXPECT_EQ(in->read(buf, 8), 2u);
}

TEST_F(TextFile, InjectedFaultFailsTheNthOperation) {
  write("f", "x");
  // The count starts at the next operation and the fault is spent once it strikes, so the second
  // open succeeds.
  textfile::inject_fault(1);
  EXPECT_FALSE(Reader::open(path("f"), Mode::text));
  EXPECT_TRUE(Reader::open(path("f"), Mode::text));
}

}  // namespace

namespace {

TEST_F(TextFile, LineEndsAndEndOfDataAcrossTheBufferEdge) {
  // A CR LF split by the edge of the 64 KiB buffer, then a line cut by max.
  std::string data = std::string(65535, 'a') +
                     "\r\nbcd\x1a"
                     "e\n";
  write("f", data);
  auto in = Reader::open(path("f"), Mode::text);
  LIGNE l;
  std::size_t total = 0;
  // The a's come in pieces of at most 299, and the loop stops at the piece holding the line feed.
  // The total is 65535 + 1, as the CR is not counted.
  while (in->read_line(l, 299)) {
    total += l.size();
    if (l.view().back() == '\n') break;
  }
  EXPECT_EQ(total, 65536u);
  ASSERT_TRUE(in->read_line(l, 2));
  EXPECT_EQ(std::string(l.view()), "bc");
  // 0x1A ends this line without a line feed, and the "e" after it is never reached.
  ASSERT_TRUE(in->read_line(l, 299));
  EXPECT_EQ(std::string(l.view()), "d");
  EXPECT_FALSE(in->read_line(l, 299));
}

TEST_F(TextFile, LineEndTakenOnlyWhenOneComesNext) {
  // Each case: what follows 65535 bytes read, whether a line end is taken, what is left.
  struct Case {
    Mode mode;
    std::string after;
    bool taken;
    std::string left;
  };
  // A CR counts only with an LF behind it, and in text mode only; a CR that ends the file is data.
  // In binary mode the LF alone is a line end.
  const Case cases[] = {
      {Mode::text, "\r\nz", true, "z"},  {Mode::text, "\nz", true, "z"},
      {Mode::text, "\rz", false, "\rz"}, {Mode::text, "\r", false, "\r"},
      {Mode::text, "z\n", false, "z\n"}, {Mode::text, "", false, ""},
      {Mode::binary, "\nz", true, "z"},  {Mode::binary, "\r\nz", false, "\r\nz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    write("f", std::string(65535, 'x') + c.after);
    auto in = Reader::open(path("f"), c.mode);
    std::string all(65535, 0);
    // Stops one byte short of the buffer's edge, so telling CR LF from a lone CR needs the byte
    // beyond it.
    ASSERT_EQ(in->read(all.data(), all.size()), all.size());
    EXPECT_EQ(in->take_line_end(), c.taken);
    // A refused line end must leave the position where it was, so the CR is still there to read.
    all.assign(16, 0);
    all.resize(in->read(all.data(), all.size()));
    EXPECT_EQ(all, c.left);
  }
}

TEST_F(TextFile, PlainAheadStopsAtTheFirstControlByte) {
  // Each case: the data, how many bytes are asked for, how many come before a control.
  struct Case {
    Mode mode;
    std::string data;
    std::size_t n, plain;
  };
  const std::string a40(40, 'a');  // the byte after it is in the second block of 32
  // Bytes from 0x80 up are plain, hence 40 + 4 in the " ~" case, but 0x7F is a control. With no
  // control in reach, the count asked for is the limit. A CR stops the run in binary mode too.
  const Case cases[] = {
      {Mode::text, "abc\r\nd", 10, 3},
      {Mode::text, a40 + std::string(1, '\0') + "z", 50, 40},
      {Mode::text, a40 + "\x01z", 50, 40},
      {Mode::text, a40 + "\x1az", 50, 40},
      {Mode::text, a40 + "\x1fz", 50, 40},
      {Mode::text, a40 + "\x7fz", 50, 40},
      {Mode::text, a40 + " ~\x80\xff", 50, 44},
      {Mode::text, "abcdef\n", 4, 4},
      {Mode::text, "", 4, 0},
      {Mode::binary, "ab\r\n", 10, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    write("f", c.data);
    auto in = Reader::open(path("f"), c.mode);
    // Looking ahead does not move the position; take does.
    EXPECT_EQ(in->plain_ahead(c.n), std::string_view(c.data).substr(0, c.plain));
    // What is taken is read no more, and what follows reads as it would have.
    in->take(c.plain);
    std::string rest(64, 0), whole(64, 0);
    rest.resize(in->read(rest.data(), rest.size()));
    // A second reader gives the reference: for "abc\r\nd" it reads "abc\nd", so "\nd" must remain
    // after three bytes are taken.
    whole.resize(Reader::open(path("f"), c.mode)->read(whole.data(), whole.size()));
    EXPECT_EQ(rest, whole.substr(c.plain));
  }
}

TEST_F(TextFile, PlainAheadGivesWhatTheBufferHolds) {
  write("f", std::string(65530, 'x') + "abcdefghij");
  auto in = Reader::open(path("f"), Mode::text);
  std::string all(65530, 0);
  ASSERT_EQ(in->read(all.data(), all.size()), all.size());
  // Of the buffer's 65536 bytes 65530 are read, so six are left although ten are asked for. The
  // other four come only once those six are taken, so a short answer does not mean the end of the
  // data.
  EXPECT_EQ(in->plain_ahead(10), "abcdef");
  in->take(6);
  EXPECT_EQ(in->plain_ahead(10), "ghij");
}

TEST_F(TextFile, BinaryLinesKeepTheirCarriageReturn) {
  write("f", "ab\r\ncd");
  auto in = Reader::open(path("f"), Mode::binary);
  LIGNE l;
  ASSERT_TRUE(in->read_line(l, 100));
  EXPECT_EQ(std::string(l.view()), "ab\r\n");
  // A last line without a line feed is still returned.
  ASSERT_TRUE(in->read_line(l, 100));
  EXPECT_EQ(std::string(l.view()), "cd");
}

}  // namespace
