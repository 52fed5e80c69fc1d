// Field cleaning against the rules written out byte by byte: every length around the
// eight-byte steps the cleaner reads in, with a control character, a blank or a high
// byte at every position, and trailing blanks or not.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/edition.h"
#include "engine/job/clean.h"

namespace {

bool control(unsigned char c) {
  return c < 32 || c == 127;
}

// Trailing blanks go (never the first character), then controls (a carriage return
// becomes a blank).
std::string terminal_rule(std::string s) {
  while (s.size() > 1 && s.back() == ' ') s.pop_back();
  std::string out;
  for (unsigned char c : s) {
    if (c == 13)
      out += ' ';
    else if (!control(c))
      out += static_cast<char>(c);
  }
  return out;
}

// Controls go, then every trailing blank.
std::string windowed_rule(const std::string& s) {
  std::string out;
  for (unsigned char c : s)
    if (!control(c)) out += static_cast<char>(c);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string cleaned(const std::string& s, bool windowed) {
  LIGNE field;
  field.assign(s);
  clean_field(field, windowed);
  EXPECT_EQ(field.c_str()[field.size()], 0);
  return std::string(field.view());
}

TEST(CleanRules, EveryPositionAndLengthAsTheRulesSay) {
  const unsigned char specials[] = {1, 9, 10, 13, 26, 31, 32, 127, 128, 200, 255};
  for (std::size_t n = 1; n <= 26; ++n) {
    for (std::size_t p = 0; p < n; ++p) {
      for (unsigned char c : specials) {
        for (const char* tail : {"", " ", "   ", "\r", " \r "}) {
          std::string s(n, 'a');
          s[p] = static_cast<char>(c);
          s += tail;
          ASSERT_EQ(cleaned(s, false), terminal_rule(s)) << "n=" << n << " p=" << p << " c=" << +c;
          ASSERT_EQ(cleaned(s, true), windowed_rule(s)) << "n=" << n << " p=" << p << " c=" << +c;
        }
      }
    }
  }
  EXPECT_EQ(cleaned("", false), "");
  EXPECT_EQ(cleaned("", true), "");
}

// Texts with no control character lose only their trailing blanks, however many words
// of blanks they end in, with blanks inside them too; measured where they lie with the
// bytes after them read too, whatever those bytes are, the same.
TEST(CleanRules, TrimsAtEveryLength) {
  for (std::size_t n = 0; n <= 16; ++n)
    for (std::size_t blanks = 0; blanks <= 20; ++blanks)
      for (std::size_t hole = 0; hole <= n; ++hole) {
        std::string s(n, 'a');
        if (hole < n) s[hole] = ' ';
        s += std::string(blanks, ' ');
        const std::size_t terminal = terminal_rule(s).size(), windowed = windowed_rule(s).size();
        ASSERT_EQ(plain_field_length(s.data(), s.size(), false), terminal) << s;
        ASSERT_EQ(plain_field_length(s.data(), s.size(), true), windowed) << s;
        for (char after : {'x', ' '}) {
          const std::string line = s + std::string(LIGNE::kReadAhead, after);
          ASSERT_EQ(plain_field_length_ahead(line.data(), s.size(), false), terminal) << s;
          ASSERT_EQ(plain_field_length_ahead(line.data(), s.size(), true), windowed) << s;
        }
      }
  EXPECT_EQ(plain_field_length_ahead(nullptr, 0, false), 0u);
}

TEST(CleanRules, TheRunsChoiceMatchesTheEditionInForce) {
  const std::string s = "ab \r";
  for (const Edition* e : {&terminal_edition, &windowed_edition}) {
    set_edition(*e);
    LIGNE field;
    field.assign(s);
    clean_field(field);
    EXPECT_EQ(std::string(field.view()), cleaned(s, e->windowed));
  }
  set_edition(terminal_edition);
}

}  // namespace
