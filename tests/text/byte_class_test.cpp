// The byte classifier over every vector type this machine runs, against a plain loop over
// the same bytes, which is the reference: every byte value at every place of a block on
// two backgrounds, separators of every value (control bytes among them), random blocks,
// blocks read on into a buffer's slack, and texts at the very end of their memory.
#include "text/byte_class.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/case_name.h"

namespace {

using namespace byte_class;

// Every class of a block, as 64-bit masks, and the bytes it copied.
struct Classes {
  uint64_t controls, seps, others, cut_seps, line_ends, text_stops, high, plain, plain_or,
      quote_or_tab;
  unsigned char copy[64];
  bool operator==(const Classes&) const = default;
};

// The reference: one byte at a time, the rules spelled out.
Classes plain_loop(const unsigned char* p, unsigned size, char sep) {
  Classes c{};
  const auto s = static_cast<unsigned char>(sep);
  for (unsigned i = 0; i < size; ++i) {
    const uint64_t bit = uint64_t{1} << i;
    const unsigned char b = p[i];
    const bool control = b < 32 || b == 127;
    if (control) c.controls |= bit;
    if (b == s) c.seps |= bit;
    if (control && b != s) c.others |= bit;
    if (b == s) c.cut_seps |= bit;
    if (b == '\n' || b == '\r') c.line_ends |= bit;
    if (b == '\n' || b == '\r' || b == 26) c.text_stops |= bit;
    if (b >= 128) c.high |= bit;
    if (b >= 32 && b < 127) c.plain |= bit;
    if ((b >= 32 && b < 127) || b == s) c.plain_or |= bit;
    if (b == '"' || b == '\t') c.quote_or_tab |= bit;
    c.copy[i] = b;
  }
  return c;
}

template <class V>
[[gnu::always_inline]] inline Classes classify(const unsigned char* p, char sep) {
  const Block<V> b(p);
  const auto cut = b.controls_and(sep);
  Classes c{b.controls(),
            b.equal(sep),
            cut.others,
            cut.seps,
            b.line_ends(),
            b.text_stops(),
            b.high(),
            b.plain(),
            b.plain_or(sep),
            b.template any_of<'"', '\t'>(),
            {}};
  b.copy_to(c.copy);
  return c;
}

#if defined(TAVU_WIDE_BLOCKS)
[[TAVU_WIDE_CODE]] Classes classify_avx2(const unsigned char* p, char sep) {
  return classify<Avx2>(p, sep);
}
[[TAVU_WIDE_CODE]] Classes classify_avx2_twice(const unsigned char* p, char sep) {
  return classify<Twice<Avx2>>(p, sep);
}
#endif

struct Way {
  const char* name;
  unsigned size;
  Classes (*classes)(const unsigned char*, char);
  bool wide;  // built for AVX2: run only where the processor has it
};

const Way kWays[] = {
    {"byte", 1, classify<Byte>, false},
    {"swar", 8, classify<Swar>, false},
    {"swar twice", 16, classify<Twice<Swar>>, false},
    {"vec16", 16, classify<Vec16>, false},
    {"vec32", 32, classify<Vec32>, false},
    {"vec64", 64, classify<Vec64>, false},
#if defined(TAVU_WIDE_BLOCKS)
    {"avx2", 32, classify_avx2, true},
    {"avx2 twice", 64, classify_avx2_twice, true},
#endif
};

// A failing case names its way.
void PrintTo(const Way& way, std::ostream* out) {
  *out << way.name;
}

// Separators a job may name: printable, control bytes (a tab, even a line end or zero),
// the end-of-data byte, DEL, a quote, a byte beyond ASCII.
const char kSeps[] = {';', ',', ' ', '"', '\t', 0, '\n', '\r', 26, 127, '\x1f', '\xe9', '\xff'};

class Classifier : public ::testing::TestWithParam<Way> {
 protected:
  void SetUp() override {
    if (GetParam().wide && !wide_blocks()) GTEST_SKIP() << "no AVX2 on this processor";
  }
  // The block at p, classed by the way under test and by the plain loop.
  void expect_as_plain_loop(const unsigned char* p, char sep) const {
    const unsigned size = GetParam().size;
    const Classes got = GetParam().classes(p, sep), want = plain_loop(p, size, sep);
    if (got == want) return;
    const std::string where = "sep " + std::to_string(static_cast<unsigned char>(sep)) + " block " +
                              std::string(reinterpret_cast<const char*>(p), size);
    EXPECT_EQ(got.controls, want.controls) << where;
    EXPECT_EQ(got.seps, want.seps) << where;
    EXPECT_EQ(got.others, want.others) << where;
    EXPECT_EQ(got.cut_seps, want.cut_seps) << where;
    EXPECT_EQ(got.line_ends, want.line_ends) << where;
    EXPECT_EQ(got.text_stops, want.text_stops) << where;
    EXPECT_EQ(got.high, want.high) << where;
    EXPECT_EQ(got.plain, want.plain) << where;
    EXPECT_EQ(got.plain_or, want.plain_or) << where;
    EXPECT_EQ(got.quote_or_tab, want.quote_or_tab) << where;
    EXPECT_EQ(0, std::memcmp(got.copy, want.copy, sizeof got.copy)) << where;
  }
};

TEST_P(Classifier, EveryByteAtEveryPlace) {
  const unsigned size = GetParam().size;
  std::mt19937 random(7);
  std::vector<unsigned char> mixed(size);
  for (auto& b : mixed) b = static_cast<unsigned char>(random());
  for (const std::vector<unsigned char>& ground : {std::vector<unsigned char>(size, 'a'), mixed})
    for (char sep : kSeps)
      for (unsigned at = 0; at < size; ++at)
        for (unsigned value = 0; value < 256; ++value) {
          std::vector<unsigned char> block = ground;
          block[at] = static_cast<unsigned char>(value);
          expect_as_plain_loop(block.data(), sep);
        }
}

TEST_P(Classifier, RandomBlocksWithEverySeparator) {
  const unsigned size = GetParam().size;
  std::mt19937 random(11);
  std::vector<unsigned char> block(size);
  for (unsigned round = 0; round < 64; ++round) {
    // Bytes drawn mostly from those that answer: controls, line ends, quotes, 26, high.
    for (auto& b : block) b = static_cast<unsigned char>(random() % 3 ? random() % 40 : random());
    for (unsigned sep = 0; sep < 256; ++sep)
      expect_as_plain_loop(block.data(), static_cast<char>(sep));
  }
}

// A text of n bytes followed by slack of control bytes and separators: blocks read on into
// the slack answer only for the text once keep_first has their masks.
TEST_P(Classifier, BlocksIntoSlackAnswerForTheText) {
  const unsigned size = GetParam().size;
  for (std::size_t n = 0; n <= 3 * size; ++n) {
    std::vector<unsigned char> buffer(n + size);
    for (std::size_t i = n; i < buffer.size(); ++i) buffer[i] = "\n;"[i % 3];
    for (std::size_t i = 0; i < n; ++i) buffer[i] = "ab;\t\x01z"[i % 6];
    std::vector<uint16_t> places(n + 1);
    uint16_t* next = places.data();
    for (std::size_t at = 0; at < n; at += size) {
      const auto inside = static_cast<unsigned>(std::min<std::size_t>(size, n - at));
      const Classes c = GetParam().classes(buffer.data() + at, ';');
      const Classes text = plain_loop(buffer.data() + at, inside, ';');
      EXPECT_EQ(keep_first(c.others, n - at), text.others) << n << " " << at;
      EXPECT_EQ(keep_first(c.seps, n - at), text.seps) << n << " " << at;
      put_places(keep_first(c.seps, n - at), at, next, places.data() + places.size());
    }
    std::vector<uint16_t> want;
    for (std::size_t i = 0; i < n; ++i)
      if (buffer[i] == ';') want.push_back(static_cast<uint16_t>(i));
    EXPECT_EQ(std::vector<uint16_t>(places.data(), next), want) << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, Classifier, ::testing::ValuesIn(kWays),
                         [](const auto& info) { return testsupport::case_name(info.param.name); });

// Texts at the very end of their memory, of every length up to a few blocks, with one
// marked byte at every place or none: nothing past them is read (the sanitizers see any
// byte that is), and each answer is the plain loop's.
TEST(ClassifierTexts, AtTheEndOfTheirMemory) {
  for (std::size_t n = 0; n <= 70; ++n)
    for (std::size_t mark = 0; mark <= n; ++mark)
      for (unsigned char marked : {'\0', '\x1f', '\x7f', '\x80', '\xe9', '\xff'}) {
        const auto text = std::make_unique<char[]>(n);
        std::memset(text.get(), 'x', n);
        if (mark < n) text[mark] = static_cast<char>(marked);
        const bool control = mark < n && (marked < 32 || marked == 127);
        const bool high = mark < n && marked >= 128;
        EXPECT_EQ(first_control(text.get(), n), control ? mark : n) << n << " " << mark;
        EXPECT_EQ(has_control(text.get(), n), control) << n << " " << mark;
        EXPECT_EQ(first_high(text.get(), n), high ? mark : n) << n << " " << mark;
      }
}

TEST(ClassifierTexts, OneByteRulesAreThePlainLoops) {
  for (unsigned c = 0; c < 256; ++c) {
    const auto b = static_cast<unsigned char>(c);
    EXPECT_EQ(is_control(b), c < 32 || c == 127) << c;
    EXPECT_EQ(is_plain(b), c >= 32 && c < 127) << c;
  }
}

TEST(ClassifierTexts, PlacesStopAtTheirRoom) {
  uint16_t places[3] = {};
  uint16_t* next = places;
  put_places(uint32_t{0b1011'0100}, 10, next, places + 3);
  EXPECT_EQ(next, places + 3);
  EXPECT_EQ(places[0], 12);
  EXPECT_EQ(places[1], 14);
  EXPECT_EQ(places[2], 15);
  EXPECT_EQ(keep_first(~uint64_t{0}, 64), ~uint64_t{0});
  EXPECT_EQ(keep_first(~uint32_t{0}, 5), 0b11111u);
}

}  // namespace
