// Writing in text mode: every line feed goes out as CR LF, whatever lies at the edges of
// the buffer, a big output arrives whole from its writing thread or fails, and a rewrite
// replaces a file whole or not at all.
#include "engine/files/writer.h"

#include <cerrno>
#include <cstddef>
#include <string>

#include "engine/files/faults.h"
#include "engine/files/replacement.h"
#include "engine_fixture.h"

namespace {

using textfile::Mode;

class TextWriter : public EngineTest {};

TEST_F(TextWriter, WriterTurnsLineFeedsIntoCrLf) {
  auto out = textfile::Writer::create(path("o"), Mode::text);
  ASSERT_TRUE(out);
  EXPECT_TRUE(
      out->write("a\nb\x1b"
                 "E\n"));
  EXPECT_TRUE(out->close());
  EXPECT_EQ(read("o"),
            "a\r\nb\x1b"
            "E\r\n");
}

TEST_F(TextWriter, WriteLineEndsTheLineByTheMode) {
  auto text = textfile::Writer::create(path("t"), Mode::text);
  auto binary = textfile::Writer::create(path("b"), Mode::binary);
  ASSERT_TRUE(text && binary);
  for (auto* out : {text.get(), binary.get()}) {
    EXPECT_TRUE(out->write_line("a\nb"));
    EXPECT_TRUE(out->write_line(""));
  }
  EXPECT_TRUE(text->close());
  EXPECT_TRUE(binary->close());
  EXPECT_EQ(read("t"), "a\r\nb\r\n\r\n");
  EXPECT_EQ(read("b"), "a\nb\n\n");
}

TEST_F(TextWriter, WriteLinesLongerThanTheBufferArriveWhole) {
  // Lines that fill the buffer to every last byte and beyond, so a line end falls on
  // its edge.
  std::string expected;
  auto out = textfile::Writer::create(path("o"), Mode::text);
  ASSERT_TRUE(out);
  for (std::size_t n :
       {std::size_t{1} << 20, (std::size_t{1} << 20) - 1, std::size_t{3}, std::size_t{5000}}) {
    std::string line(n, 'x');
    line[n / 2] = '\n';
    ASSERT_TRUE(out->write_line(line));
    line.replace(n / 2, 1, "\r\n");
    expected += line + "\r\n";
  }
  EXPECT_TRUE(out->close());
  EXPECT_EQ(read("o"), expected);
}

TEST_F(TextWriter, PlainLinesArriveWholeAcrossTheBufferEdge) {
  // Plain lines are copied without a search; those that would pass the buffer's end take
  // the ordinary way.
  std::string expected;
  auto out = textfile::Writer::create(path("o"), Mode::text);
  ASSERT_TRUE(out);
  for (std::size_t n : {(std::size_t{1} << 20) - 3, std::size_t{2}, std::size_t{1} << 20,
                        std::size_t{0}, std::size_t{7}}) {
    std::string line(n, 'y');
    ASSERT_TRUE(out->write_plain_line(line));
    expected += line + "\r\n";
  }
  EXPECT_TRUE(out->close());
  EXPECT_EQ(read("o"), expected);
}

// A big output leaves in full buffers, its first ones as they fill and the others
// written while the next one fills: every byte arrives, in order, and a write that fails
// on the way, in either part, fails the output.
TEST_F(TextWriter, BigOutputsArriveWholeOrFail) {
  std::string expected;
  for (int block = 0; block < 12000; ++block)
    expected += std::to_string(block) + std::string(997, static_cast<char>('a' + block % 26));
  for (long failing : {0L, 3L, 20L, 21L}) {
    textfile::clear_faults();
    auto out = textfile::Writer::create(path("o"), Mode::binary);
    ASSERT_TRUE(out);
    textfile::inject_fault(failing);  // the open was the first operation
    bool written = true;
    for (std::size_t at = 0; at < expected.size(); at += 1000)
      written = out->write_bytes(std::string_view(expected).substr(at, 1000)) && written;
    const bool closed = out->close();
    textfile::clear_faults();
    if (failing == 0) {
      EXPECT_TRUE(written && closed);
      EXPECT_EQ(read("o"), expected);
    } else {
      EXPECT_FALSE(closed) << "fault at operation " << failing;
      EXPECT_EQ(errno, EIO);
    }
  }
}

class TextReplacement : public EngineTest {};

TEST_F(TextReplacement, ReplacementIsAllOrNothing) {
  write("f", "old\n");
  {
    auto r = textfile::Replacement::begin(path("f"));
    ASSERT_TRUE(r);
    r->write("new\n");
  }  // abandoned
  EXPECT_EQ(read("f"), "old\n");
  EXPECT_EQ(files_in_folder(), 1u);
  auto r = textfile::Replacement::begin(path("f"));
  r->write("new\n");
  EXPECT_TRUE(r->commit());
  EXPECT_EQ(read("f"), "new\r\n");
  EXPECT_EQ(files_in_folder(), 1u);
}

TEST_F(TextReplacement, MissingFolderCannotBeReplacedInto) {
  EXPECT_FALSE(textfile::Replacement::begin(path("no/such/file")));
}

}  // namespace
