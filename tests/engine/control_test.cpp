#include "engine/job/control.h"

#include <gtest/gtest.h>

#include "engine/core/edition.h"
#include "tests/support/case_name.h"

namespace {

std::string bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s.push_back(static_cast<char>(c));
  return s;
}

struct Decoding {
  const char* raw;
  std::string expected;
};

class ControlTable : public ::testing::TestWithParam<Decoding> {};

TEST_P(ControlTable, DecodesToItsBytes) {
  auto got = char_to_spec(GetParam().raw);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(*got, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedValues, ControlTable,
    ::testing::Values(Decoding{"\\027E", bytes({27, 69})}, Decoding{"\\012", bytes({12})},
                      Decoding{"\\255", bytes({255})}, Decoding{"\\300", bytes({44})},
                      Decoding{"\\999", bytes({231})}, Decoding{"\\27E", bytes({35})},
                      Decoding{"ABC", "ABC"},
                      // an escape followed by ordinary characters
                      Decoding{"\\027(s3B", bytes({27, '(', 's', '3', 'B'})},
                      // four escapes, sixteen characters, four bytes
                      Decoding{"\\027\\038\\065\\012", bytes({27, 38, 65, 12})},
                      // code page 437 letters pass unchanged
                      Decoding{"\x82\x85\xff", bytes({0x82, 0x85, 0xff})},
                      // a backslash too near the end stands for itself, as do the rest
                      Decoding{"A\\", "A\\"}, Decoding{"\\0", "\\0"}, Decoding{"\\01", "\\01"},
                      Decoding{"\\027\\1", bytes({27, '\\', '1'})},
                      // characters after a backslash that are not digits count by code
                      Decoding{"\\ab1", bytes({(49 * 100 + 50 * 10 + 1) & 0xFF})},
                      Decoding{"\\   ", bytes({(-16 * 111) & 0xFF})}),
    [](const auto& info) { return testsupport::spelled(info.param.raw); });

TEST(Control, EmptyTextGivesNoString) {
  EXPECT_FALSE(char_to_spec("").has_value());
}

TEST(Control, ZeroByteEndsTheResult) {
  EXPECT_EQ(*char_to_spec("\\027\\000X"), bytes({27}));
  EXPECT_EQ(*char_to_spec("A\\256B"), "A");
  EXPECT_EQ(*char_to_spec("\\512"), "");  // a string, though an empty one
}

TEST(Control, RawTextEndsAtItsZeroByte) {
  EXPECT_FALSE(char_to_spec(std::string_view("\0abc", 4)).has_value());
  EXPECT_EQ(*char_to_spec(std::string_view("ab\0\\027", 7)), "ab");
}

TEST(Control, NeverReadsPastTheEnd) {
  // The view stops before characters that would complete the escape.
  std::string backing = "X\\012";
  EXPECT_EQ(*char_to_spec(std::string_view(backing.data(), 3)), "X\\0");
  EXPECT_EQ(*char_to_spec(std::string_view(backing.data(), 2)), "X\\");
}

// Bytes written back as a raw text: control bytes as their escapes, a backslash as its
// escape only where it would start one, everything else as itself; decoding gives the
// bytes back.
TEST(Control, RawTextOfBytesDecodesToThem) {
  const std::pair<std::string, const char*> cases[] = {
      {";", ";"},
      {"\t", "\\009"},
      {bytes({27, 'E'}), "\\027E"},
      {bytes({1, 31, 127, 0x82}), "\\001\\031\x7f\x82"},
      {"\\", "\\"},
      {"a\\bc", "a\\bc"},
      {"\\abc", "\\092abc"},
      {"\\\t", "\\092\\009"},
      {"", ""},
  };
  for (const auto& [bytes_in, raw] : cases) {
    SCOPED_TRACE(testsupport::spelled(bytes_in));
    EXPECT_EQ(spec_to_char(bytes_in), raw);
    EXPECT_EQ(char_to_spec(raw).value_or(""), bytes_in);
  }
}

TEST(Control, TerminalReportsMissingStorage) {
  set_edition(terminal_edition);
  testing::internal::CaptureStdout();
  fail_next_control_storage();
  auto got = char_to_spec("\\027E");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Erreur allocation m\x82moire");
  EXPECT_FALSE(got.has_value());
  EXPECT_EQ(*char_to_spec("\\027E"), bytes({27, 69}));  // the next one works again
}

TEST(Control, WindowedIsSilentOnMissingStorage) {
  set_edition(windowed_edition);
  testing::internal::CaptureStdout();
  fail_next_control_storage();
  auto got = char_to_spec("ABC");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_FALSE(got.has_value());
  set_edition(terminal_edition);
}

}  // namespace
