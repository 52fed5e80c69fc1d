// The fast way of taking a delimited line in the printer's encoding against transcode,
// the plain way's conversion: over lines of ASCII runs of every length around characters
// of every kind (in the page, printed plain, dropped, of three and four bytes, not valid),
// delimiters that characters may stand in for, every kind of line end, lines at a
// record's limit, and what the reader holds after the line. The fast way must take
// exactly the lines that the plain way reads whole, as one record with room for its
// closing delimiter and no control byte but the delimiter, and make the same of them.
#include "engine/charsets/transcode.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "engine/charsets/line_transcoder.h"
#include "engine/core/edition.h"

namespace {

struct Pair {
  std::unique_ptr<Charset> from, to;
};

Pair open_pair(const char* from, const char* to) {
  return {Charset::open(from), Charset::open(to)};
}

bool is_control(unsigned char c) {
  return c < 32 || c == 127;
}

// What the plain way makes of the line at the start of in: taken is 0 when it does not
// read it as a whole record fit for the fast way.
struct Expected {
  std::size_t taken = 0;
  std::string text;
  std::vector<uint16_t> cuts;
  long replaced = 0;
};

Expected plain_way(const Pair& pair, const std::string& in, char sep, std::size_t most) {
  Expected e;
  const std::size_t nl = in.find('\n');
  if (nl == std::string::npos) return e;  // the line goes on past what is in
  std::string body = in.substr(0, nl);
  if (!body.empty() && body.back() == '\r') body.pop_back();
  for (char c : body)
    if (c != sep && is_control(static_cast<unsigned char>(c))) return e;
  // A record holds at most limit characters in as many bytes; a character that does not
  // fit is dropped, which the string, taking them all, shows.
  LIGNE record;
  std::string all;
  long replaced = 0, ignored = 0;
  const std::size_t used = transcode(*pair.from, *pair.to, body, record, LIGNE::limit(), replaced);
  transcode(*pair.from, *pair.to, body, all, LIGNE::limit(), ignored);
  if (used < body.size() || all != record.view() || all.size() >= LIGNE::limit()) return e;
  for (char c : all)
    if (c != sep && is_control(static_cast<unsigned char>(c))) return e;
  e.taken = nl + 1;
  e.text = all;
  e.replaced = replaced;
  for (std::size_t i = 0; i < all.size() && e.cuts.size() < most; ++i)
    if (all[i] == sep) e.cuts.push_back(static_cast<uint16_t>(i));
  return e;
}

// Compares the fast way with the plain way on in; returns what differs, empty when
// nothing does.
std::string differs(const Pair& pair, const LineTranscoder& lines, const std::string& in, char sep,
                    std::size_t most) {
  const Expected e = plain_way(pair, in, sep, most);
  LIGNE out;
  out.assign("before");
  uint16_t at[64];
  textfile::Reader::Cuts cuts{at, most};
  long replaced = 5;
  const std::size_t taken = lines.take_line(in, out, LIGNE::limit(), sep, cuts, replaced);
  if (taken != e.taken)
    return "taken " + std::to_string(taken) + ", not " + std::to_string(e.taken);
  if (taken == 0)
    return replaced == 5 && out.view() == "before" ? "" : "counted or changed something";
  if (out.view() != e.text) return "text differs";
  if (replaced != 5 + e.replaced) return "replaced " + std::to_string(replaced - 5);
  if (std::vector<uint16_t>(at, at + cuts.count) != e.cuts) return "cuts differ";
  return "";
}

// Characters of every kind the fast way meets, as UTF-8 bytes (read as bytes of a code
// page by the pairs whose data is one).
const std::vector<std::string> kCharacters = {
    "\xc3\xa9",          // é, in the pages
    "\xc5\x81",          // Ł, printed plain
    "\xc5\x92",          // Œ, printed as two letters
    "\xc2\xa0",          // a no-break space, a blank where the page lacks it
    "\xe2\x80\x93",      // –, printed as "-"
    "\xe2\x82\xac",      // €
    "\xf0\x9f\x98\x80",  // a character beyond the first 65536
    "e\xcc\x81",         // an accent written after its letter
    "\xe2\x84\xa2",      // ™, iconv's transliteration
    "\xff",              // no UTF-8
    "\xc3",              // a lead byte cut short by what follows
    "\xe2\x82",          // a longer one cut short
    "\xed\xa0\x80",      // a surrogate
    "\xc3\xa9\xc3\xa8",  // two in a row
    "\xad",              // in Latin-1, a soft hyphen, which code page 437 prints as nothing
    "\xc0",              // in Latin-1, "A" in code page 437
};

const char* const kEnds[] = {"\r\n", "\n", "\rz\n", "\r\r\n", "", "\x01\n"};

struct Codage {
  const char* from;
  const char* to;
};
const Codage kCodages[] = {{"UTF-8", "CP850"},       {"UTF-8", "UTF-8"},
                           {"UTF-8", "CP437"},       {"ISO-8859-1", "UTF-8"},
                           {"CP1252", "CP1252"},     {"CP850", "ISO-8859-1"},
                           {"UTF-8", "ISO-8859-15"}, {"ISO-8859-1", "CP437"}};

// Each pair of sets both with blocks read by 32-byte instructions (where the processor
// has them) and with 16-byte ones.
class LineTranscoderTest : public ::testing::TestWithParam<std::tuple<Codage, bool>> {
 protected:
  void SetUp() override {
    const auto& [codage, wide] = GetParam();
    pair_ = open_pair(codage.from, codage.to);
    ASSERT_TRUE(pair_.from && pair_.to);
    lines_ = std::make_unique<LineTranscoder>(*pair_.from, *pair_.to, wide);
  }
  void TearDown() override { set_edition(terminal_edition); }
  // Checks the line alone in what the reader holds, then with the next line after it.
  void check(const std::string& line, char sep, std::size_t most = 39) {
    for (const std::string& in : {line, line + "next;line\r\n" + std::string(40, 'n')}) {
      const std::string d = differs(pair_, *lines_, in, sep, most);
      ASSERT_EQ(d, "") << "line \"" << line << "\", sep " << int(sep) << ", " << in.size()
                       << " bytes in";
    }
  }
  Pair pair_;
  std::unique_ptr<LineTranscoder> lines_;
};

TEST_P(LineTranscoderTest, RunsOfAsciiAroundEveryCharacter) {
  for (const std::string& c : kCharacters)
    for (int before = 0; before <= 40; ++before)
      for (int after : {0, 1, 15, 16, 17})
        for (const char* end : kEnds) {
          const std::string line =
              std::string(before, 'a') + c + std::string(after, 'b') + ";x;" + c + end;
          check(line, ';');
        }
}

TEST_P(LineTranscoderTest, DelimitersAnywhereEvenWhereACharacterStandsIn) {
  // "L" stands in for "Ł" where the page lacks it, "A" for "À".
  for (char sep : {';', '\t', '-', '?', ' ', '\x7f', 'L', 'A'})
    for (const std::string& c : kCharacters)
      for (int run = 0; run <= 20; ++run) {
        const std::string cut(1, sep);
        check(std::string(run, 'r') + cut + c + cut + cut + std::string(run % 7, 's') + "\r\n",
              sep);
        // Fewer stores than delimiters: only the first ones are cuts.
        check(cut + c + std::string(run, ';') + cut + cut + cut + "\n", sep, 2);
      }
}

// Records as a data file has them: fields of any length, some with characters beyond
// ASCII, some empty, each followed by its delimiter.
TEST_P(LineTranscoderTest, RecordsOfManyFields) {
  std::mt19937 rng(7);
  auto pick = [&rng](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  for (int record = 0; record < 3000; ++record) {
    std::string line;
    for (std::size_t f = pick(12); f > 0; --f) {
      line += std::string(pick(41), 'f');
      if (pick(3) == 0) line += kCharacters[pick(kCharacters.size())] + std::string(pick(20), 'g');
      line += ';';
    }
    check(line + kEnds[pick(3)], ';', 1 + pick(39));
  }
}

TEST_P(LineTranscoderTest, LinesAboutAsLongAsARecord) {
  for (const Edition* e : {&terminal_edition, &windowed_edition}) {
    set_edition(*e);
    const int limit = static_cast<int>(LIGNE::limit());
    for (const std::string& c : kCharacters)
      for (int length = limit - 20; length <= limit + 2; ++length)
        for (int place : {0, length / 2, length - 1}) {
          std::string line(static_cast<std::size_t>(length), 'w');
          line.replace(static_cast<std::size_t>(place), 1, c);
          check(line + "\r\n", ';');
          check(std::string(static_cast<std::size_t>(length), '\xcc') + "\n", ';');
          // Accents that a page prints as nothing still count as characters.
          std::string accents;
          for (int k = 0; k < length; ++k) accents += k == place ? "a" : "\xcc\x81";
          check(accents + "\n", ';');
        }
  }
}

// A delimiter that the reader treats otherwise (the end-of-data byte, a line end, a zero
// byte), or one beyond ASCII that a converted character may become, leaves every line to
// the plain way.
TEST_P(LineTranscoderTest, LeavesDelimitersItCannotTellToThePlainWay) {
  for (char sep : {'\0', '\n', '\r', '\x1a', '\xa7', '\xf5'}) {
    LIGNE out;
    out.assign("before");
    uint16_t at[4];
    textfile::Reader::Cuts cuts{at, 4};
    long replaced = 0;
    const std::string in = std::string("a") + sep + "b\xc2\xa7" + sep + "\n";
    EXPECT_EQ(lines_->take_line(in, out, LIGNE::limit(), sep, cuts, replaced), 0u) << int(sep);
    EXPECT_EQ(replaced, 0);
    EXPECT_EQ(out.view(), "before");
  }
}

// The name of a case: its two sets, and how blocks are read.
std::string case_name(const ::testing::TestParamInfo<std::tuple<Codage, bool>>& info) {
  const Codage& codage = std::get<0>(info.param);
  std::string name =
      std::string(codage.from) + "_" + codage.to + (std::get<1>(info.param) ? "_wide" : "_narrow");
  for (char& c : name)
    if (c == '-') c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Pairs, LineTranscoderTest,
                         ::testing::Combine(::testing::ValuesIn(kCodages), ::testing::Bool()),
                         case_name);

// A line the fast way takes, so that a fast way that took none would fail here.
TEST(LineTranscoder, TakesTheUsualRecord) {
  const Pair pair = open_pair("UTF-8", "CP850");
  const LineTranscoder lines(*pair.from, *pair.to);
  LIGNE out;
  uint16_t at[8];
  textfile::Reader::Cuts cuts{at, 8};
  long replaced = 0;
  const std::string in =
      "Ga\xc3\xabllE Lef\xc3\xa8vre;2 rue;\xc5\x81\xc3\x93"
      "D\xc5\xb9;\r\nnext";
  EXPECT_EQ(lines.take_line(in, out, LIGNE::limit(), ';', cuts, replaced), in.size() - 4);
  EXPECT_EQ(out.view(),
            "Ga\x89llE Lef\x8avre;2 rue;L\xe0"
            "DZ;");
  EXPECT_EQ(std::vector<uint16_t>(at, at + cuts.count), (std::vector<uint16_t>{14, 20, 25}));
  EXPECT_EQ(replaced, 2);
}

}  // namespace
