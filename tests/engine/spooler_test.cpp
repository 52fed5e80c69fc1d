// The printer names of the old systems and the words the print spooler is started with.
#include "engine/run/spooler.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "engine/job/long_options.h"

namespace {

// The whole name must match, in any case and with at most one colon at its end; the ports run from
// 1 to 3.
TEST(Spooler, PrinterNamesInAnyCaseWithOrWithoutAColon) {
  for (const char* name : {"PRN", "prn", "Prn:", "LPT1", "lpt2:", "LpT3"})
    EXPECT_TRUE(printer_name(name)) << name;
  // Near misses: a second colon, a trailing blank, a folder or an extension each make it an
  // ordinary name.
  for (const char* name :
       {"", ":", "PRN::", "LPT", "LPT0", "LPT4", "LPT1 ", "./PRN", "PRN.TXT", "CON", "prnx"})
    EXPECT_FALSE(printer_name(name)) << name;
}

TEST(Spooler, TheQueueOfTheNameComesFirstThenTheCommonOne) {
  // Variables inherited from the shell that runs the tests would otherwise answer the first
  // question.
  for (const char* k : {"TAVU_PRN", "TAVU_LPT1", "TAVU_LPT2", "TAVU_IMPRIMANTE"}) ::unsetenv(k);
  EXPECT_EQ(printer_queue("PRN"), "");
  ::setenv("TAVU_IMPRIMANTE", "bureau", 1);
  ::setenv("TAVU_LPT1", "etiquettes", 1);
  ::setenv("TAVU_LPT2", "", 1);  // empty names no queue
  // The variable is found from the name in capitals without its colon: "lpt1:" asks TAVU_LPT1.
  EXPECT_EQ(printer_queue("lpt1:"), "etiquettes");
  EXPECT_EQ(printer_queue("LPT2"), "bureau");
  EXPECT_EQ(printer_queue("prn"), "bureau");
  // The environment belongs to the whole process, so values left here would reach later tests.
  for (const char* k : {"TAVU_LPT1", "TAVU_LPT2", "TAVU_IMPRIMANTE"}) ::unsetenv(k);
}

TEST(Spooler, WordsOfEachSpooler) {
  using Words = std::vector<std::string>;
  EXPECT_EQ(spooler_words(false, ""), (Words{"lp", "-o", "raw"}));
  // A queue name with a dash and a blank stays one word after -d, neither split nor taken for an
  // option.
  EXPECT_EQ(spooler_words(false, "-x q"), (Words{"lp", "-o", "raw", "-d", "-x q"}));
  EXPECT_EQ(spooler_words(true, ""), (Words{"lpr", "-l"}));
  EXPECT_EQ(spooler_words(true, "q"), (Words{"lpr", "-l", "-P", "q"}));
}

TEST(LongOptions, EachWordIsTakenRefusedUnknownOrLeftAlone) {
  struct Case {
    const char* word;
    LongWord got;
  };
  // These options take no value, so even an empty one after "=" is refused; a word without two
  // leading dashes is left alone.
  const Case cases[] = {
      {"--help", LongWord::taken},     {"--version", LongWord::taken},
      {"--help=", LongWord::refused},  {"--version=3", LongWord::refused},
      {"--helpme", LongWord::unknown}, {"-help", LongWord::other},
      {"--", LongWord::unknown},       {"help", LongWord::other},
      {"--HELP", LongWord::unknown},   {"", LongWord::other},
  };
  for (const Case& c : cases) EXPECT_EQ(take_long_option(c.word), c.got) << c.word;
}

}  // namespace
