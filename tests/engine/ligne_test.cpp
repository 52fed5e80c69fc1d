// The line buffer's appends: whatever is appended, a line stops at the edition's limit,
// holds no zero byte and stays terminated.
#include "engine/core/ligne.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/edition.h"

namespace {

class Ligne : public ::testing::TestWithParam<const Edition*> {
 protected:
  void SetUp() override { set_edition(*GetParam()); }
  void TearDown() override { set_edition(terminal_edition); }
  static std::size_t limit() { return static_cast<std::size_t>(GetParam()->ligne_max); }
  static void expect_terminated(const LIGNE& l) {
    EXPECT_EQ(l.c_str()[l.size()], 0);
    EXPECT_EQ(std::string(l.c_str()).size(), l.size());
  }
};

TEST_P(Ligne, FillsOfEveryLengthAppendExactlyThatManyUpToTheLimit) {
  // The fill goes a block at a time: every count and start, up to and past the limit.
  for (std::size_t start :
       {std::size_t{0}, std::size_t{1}, std::size_t{7}, limit() - 20, limit() - 1}) {
    for (std::size_t count = 0; count <= 100; ++count) {
      LIGNE l;
      l.append('x', start);
      std::size_t put = l.append(' ', count);
      EXPECT_EQ(put, std::min(count, limit() - start));
      EXPECT_EQ(l.size(), start + put);
      EXPECT_EQ(std::string(l.view()), std::string(start, 'x') + std::string(put, ' '));
      expect_terminated(l);
    }
  }
  LIGNE full;
  EXPECT_EQ(full.append('a', 10000), limit());
  EXPECT_EQ(full.append('a', 1), 0u);
  EXPECT_EQ(full.append('\0', 5), 0u);
  expect_terminated(full);
}

TEST_P(Ligne, PartOfAnotherLineIsCutToItsEndAndToTheLimit) {
  LIGNE from;
  from.assign("0123456789");
  LIGNE l;
  EXPECT_EQ(l.append(from, 2, 3), 3u);
  EXPECT_EQ(l.view(), "234");
  EXPECT_EQ(l.append(from, 8, 50), 2u);  // only what the source has
  EXPECT_EQ(l.view(), "23489");
  EXPECT_EQ(l.append(from, 10, 5), 0u);  // at or past its end: nothing
  EXPECT_EQ(l.append(from, 99, 5), 0u);
  l.assign(from, 4, 2);
  EXPECT_EQ(l.view(), "45");
  expect_terminated(l);

  LIGNE big, nearly_full;
  big.append('b', limit());
  nearly_full.append('n', limit() - 3);
  EXPECT_EQ(nearly_full.append(big, 0, big.size()), 3u);
  EXPECT_EQ(nearly_full.size(), limit());
  expect_terminated(nearly_full);
}

TEST_P(Ligne, OneCharacterStopsAtTheLimitAndNeverTakesAZero) {
  LIGNE l;
  EXPECT_EQ(l.push_back('\0'), 0u);
  EXPECT_TRUE(l.empty());
  for (std::size_t i = 0; i < limit(); ++i) ASSERT_EQ(l.push_back(';'), 1u);
  EXPECT_EQ(l.push_back(';'), 0u);
  EXPECT_EQ(l.size(), limit());
  expect_terminated(l);
}

INSTANTIATE_TEST_SUITE_P(BothEditions, Ligne,
                         ::testing::Values(&terminal_edition, &windowed_edition),
                         [](const auto& info) {
                           return std::string(info.param->windowed ? "Windowed" : "Terminal");
                         });

}  // namespace
