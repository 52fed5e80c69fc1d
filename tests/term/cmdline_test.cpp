// The command line walk of tavuunx.
#include "term/cmdline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/charsets/encoding.h"
#include "engine/job/job.h"
#include "engine/job/long_options.h"

namespace {

// Feeds word lists to read_command_line and checks the job globals it fills, along with the long
// word it reports as not taken, if there is one. The fixture builds an argv as main would receive
// it and resets the shared job state around each test. Several tests read twice without a reset
// between, so they also rely on a new walk starting afresh.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override { reset_state(); }
  void TearDown() override { reset_state(); }
  std::optional<RefusedWord> read(std::vector<std::string> words) {
    words.insert(words.begin(), "tavuunx");
    std::vector<char*> argv;
    // These pointers aim into the strings of words, so words must not grow or change from here
    // until the walk returns.
    for (auto& w : words) argv.push_back(w.data());
    // As for main, argv[argc] is null; the count passed below comes from words and leaves this
    // entry out.
    argv.push_back(nullptr);
    return read_command_line(static_cast<int>(words.size()), argv.data());
  }
};

TEST_F(CommandLine, NoArgumentsSetsNothing) {
  read({});
  EXPECT_FALSE(formatfile);
  EXPECT_FALSE(inifile);
  EXPECT_FALSE(writefile);
  EXPECT_EQ(deplacement, 0);
}

TEST_F(CommandLine, EachOptionTakesTheWordAfterIt) {
  read({"-f", "format.def", "-d", "120", "-l", "job.ini", "-e", "out.ini"});
  EXPECT_EQ(formatfile, "format.def");
  EXPECT_EQ(deplacement, 120);
  EXPECT_EQ(inifile, "job.ini");
  EXPECT_EQ(writefile, "out.ini");
}

TEST_F(CommandLine, OptionInLastPlaceHasNoValue) {
  read({"-l"});
  EXPECT_FALSE(inifile);
  // The stray x shows that an option in last place has no value even when other words come before
  // it.
  read({"x", "-e"});
  EXPECT_FALSE(writefile);
}

TEST_F(CommandLine, LeftmostOccurrenceWins) {
  read({"-d", "5", "-d", "9"});
  EXPECT_EQ(deplacement, 5);
  read({"-f", "a", "-f", "b"});
  EXPECT_EQ(formatfile, "a");
}

TEST_F(CommandLine, ValuesAreExaminedAsOptionsToo) {
  // The walk moves one word at a time, not two: -d is the value of -f and then an option itself,
  // taking 5.
  read({"-f", "-d", "5"});
  EXPECT_EQ(deplacement, 5);
  EXPECT_EQ(formatfile, "-d");
}

TEST_F(CommandLine, OtherWordsAndCaseAreIgnored) {
  // A single dash never makes a long option, so -copies=2 is passed over like any stray word and
  // nothing is reported.
  EXPECT_FALSE(read({"-L", "x", "-F", "z", "stray", "-copies=2", "-"}));
  EXPECT_FALSE(inifile);
  EXPECT_FALSE(formatfile);
  const auto said = read({"-L", "x", "--l", "y"});
  ASSERT_TRUE(said) << "a word of two dashes must be a long option";
  EXPECT_EQ(said->word, "--l");
  EXPECT_EQ(said->why, LongWord::unknown);
  EXPECT_FALSE(inifile);
}

TEST_F(CommandLine, DisplacementReadsAsAtolKeepingSixteenBits) {
  // Reading stops at the first character that is not a digit, and no digits give 0. Only the low
  // sixteen bits are kept, as a signed number: 65536 leaves 0 and 32768 becomes -32768.
  const std::pair<const char*, int> cases[] = {{"  42abc", 42}, {"-7", -7},        {"abc", 0},
                                               {"65536", 0},    {"32768", -32768}, {"+12", 12}};
  for (const auto& [text, value] : cases) {
    read({"-d", text});
    EXPECT_EQ(deplacement, value) << text;
  }
}

TEST_F(CommandLine, InputAndOutputWalkLikeTheOtherOptions) {
  // The first -o wins with a lone dash as its value, later.prn is ignored, and the closing -i has
  // no word after it, so mars.txt stays.
  read({"-o", "-", "-i", "mars.txt", "-o", "later.prn", "-i"});
  EXPECT_EQ(input_override, "mars.txt");
  EXPECT_EQ(output_override, "-");
  // A walk without -i and -o leaves both overrides unset, though the previous one had filled them.
  read({"-l", "job.ini"});
  EXPECT_FALSE(input_override);
  EXPECT_FALSE(output_override);
}

TEST_F(CommandLine, LongOptionsStandAnywhereAndLeaveTheOldWalkAsItWas) {
  EXPECT_FALSE(read({"-f", "--help", "-l", "job.ini"}));
  EXPECT_TRUE(asked_help);
  EXPECT_EQ(formatfile, "--help") << "a value is still a value";
  EXPECT_EQ(inifile, "job.ini");
  EXPECT_FALSE(read({"x", "--version", "-"}));
  EXPECT_TRUE(asked_version);
  // Both words are wrong here, as neither option takes a value; the leftmost is the one returned.
  EXPECT_EQ(read({"x", "--help=1", "--version=2"})->word, "--help=1") << "the first refused";
}

// The first word not taken is the one said, refused or unknown, wherever it stands: a value
// of -l or -e that begins with "--" too.
TEST_F(CommandLine, TheFirstLongWordNotTakenIsSaid) {
  // Each row gives the words, the one expected back and the reason: unknown for a name that does
  // not exist, refused for a known option whose value is not accepted. In the last row --copies=2
  // is taken, so the report falls on the word after it.
  struct Case {
    std::vector<std::string> words;
    const char* said;
    LongWord why;
  } cases[] = {
      {{"-l", "job.ini", "--copie=3", "--help=1"}, "--copie=3", LongWord::unknown},
      {{"--help=1", "--copie=3"}, "--help=1", LongWord::refused},
      {{"-e", "--job.ini"}, "--job.ini", LongWord::unknown},
      {{"--", "-l", "job.ini"}, "--", LongWord::unknown},
      {{"--copies=2", "--delimiteur=ab"}, "--delimiteur=ab", LongWord::refused},
  };
  for (const Case& c : cases) {
    reset_state();
    const auto said = read(c.words);
    ASSERT_TRUE(said) << c.said;
    EXPECT_EQ(said->word, c.said);
    EXPECT_EQ(said->why, c.why) << c.said;
  }
}

TEST_F(CommandLine, EncodingInEitherFormTheFirstGivenHolds) {
  read({"-c", "utf8:cp850", "-l", "job.ini", "-c", "cp437"});
  EXPECT_EQ(codage_option, "utf8:cp850");
  EXPECT_EQ(inifile, "job.ini");
  // The long form follows the same rule as -c: latin1 comes first and cp437 is ignored.
  read({"--codage=latin1", "-l", "job.ini", "--codage=cp437"});
  EXPECT_EQ(codage_option, "latin1");
  read({});
  EXPECT_FALSE(codage_option);
}

TEST_F(CommandLine, AnEncodingThatCannotBeUsedIsReported) {
  read({"-c", "klingon"});
  // The walk only stores the name; the encoding is looked up in apply_codage_option, so the
  // message is captured around that call alone.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(apply_codage_option());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Codage inconnu : klingon\n");
  read({"--codage=utf8"});
  EXPECT_TRUE(apply_codage_option());
  EXPECT_EQ(codage, "utf8");
}

TEST_F(CommandLine, EmptyValueIsAValue) {
  // An empty word still sets writefile, which is not the same as leaving it without a value.
  read({"-e", ""});
  EXPECT_EQ(writefile, "");
}

}  // namespace
