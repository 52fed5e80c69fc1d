// Jobs with an encoding: UTF-8 data laid out in characters and printed in the printer's
// encoding, byte for byte; what the printer lacks, what the data gets wrong, a byte-order
// mark, fixed records, screen texts and the names a job may give.
#include "engine/charsets/encoding.h"

#include <string>

#include "engine/job/options.h"
#include "run_support.h"

namespace runtest {
namespace {

class EncodingTest : public RunTest {
 protected:
  void use_codage(const std::string& named) {
    std::string why;
    ASSERT_TRUE(set_codage(named, why)) << why;
  }
};

// Three labels across, an accent or two in every field: each letter stays at its column
// on paper, whether the printer takes UTF-8 or code page 850, in both programs.
struct Across {
  const char* name;
  const Edition* edition;
  const char* codage;
  const char* expected;
};

class ThreeAcross : public EncodingTest, public ::testing::WithParamInterface<Across> {};

TEST_P(ThreeAcross, EveryLetterAtItsColumn) {
  fresh(*GetParam().edition);
  use_codage(GetParam().codage);
  use_format({.N = 3, .C = 8, .L = 2, .M = 1, .H = 1});
  delimited_job(dir, "Hélène;Gaëlle\nMüller;Zoë\nAndré;Ærø\n", {"1", "2"});
  EXPECT_EQ(run(), GetParam().expected);
  EXPECT_EQ(codage_remplaces(), 0);
}

INSTANTIATE_TEST_SUITE_P(Printers, ThreeAcross,
                         ::testing::Values(Across{"utf8", &terminal_edition, "utf8",
                                                  " Hélène   Müller   André    \r\n"
                                                  " Gaëlle   Zoë      Ærø      \r\n\f"},
                                           Across{"cp850", &terminal_edition, "utf8:cp850",
                                                  " H\x82l\x8ane   M\x81ller   Andr\x82    \r\n"
                                                  " Ga\x89lle   Zo\x89      \x92r\x9b      \r\n\f"},
                                           Across{
                                               "cp850_tavu", &windowed_edition, "utf8:cp850",
                                               " H\x82l\x8ane   M\x81ller   Andr\x82    \r\n"
                                               " Ga\x89lle   Zo\x89      \x92r\x9b      \r\n\f"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EncodingTest, ACutNeverSplitsACharacter) {
  use_format({.N = 2, .C = 2, .L = 1, .H = 1});
  delimited_job(dir, "Müller\nMe\xcc\x81lanie\n", {"1"});
  use_codage("utf8");
  // The accent written after its "e" stands on the e's column and goes with it.
  EXPECT_EQ(run(), "Mü Me\xcc\x81 \r\n\f");
  use_codage("utf8:cp850");
  EXPECT_EQ(run(), "M\x81 Me \r\n\f");
  EXPECT_EQ(codage_remplaces(), 1) << "the accent the code page cannot put on the e";
}

// n times the same text.
std::string times(int n, const std::string& text) {
  std::string all;
  for (int k = 0; k < n; ++k) all += text;
  return all;
}

TEST_F(EncodingTest, AFullLineEndsBeforeACharacterThatWouldNotFitWhole) {
  use_codage("utf8");
  use_format({.N = 1, .C = 300, .L = 1});
  delimited_job(dir, times(200, "é") + "\n", {"1"});
  EXPECT_EQ(run(), times(127, "é") + "\r\n\f") << "254 bytes hold 127 of them";
}

TEST_F(EncodingTest, WhatTheCodePageLacksIsPrintedPlainOrAsAQuestionMark) {
  use_codage("utf8:cp850");
  use_format({.N = 1, .C = 30, .L = 2});
  delimited_job(dir, "Łódź Şişli Œuvre;5 € 中\n", {"1", "2"});
  EXPECT_EQ(run(),
            "L\xa2"
            "dz Sisli OEuvre" +
                std::string(13, ' ') + "\r\n" + "5 EUR ?" + std::string(23, ' ') + "\r\n\f");
  EXPECT_EQ(codage_remplaces(), 7);
}

TEST_F(EncodingTest, BytesThatAreNoUtf8BecomeQuestionMarksAndTheRunGoesOn) {
  use_format({.N = 1, .C = 10, .L = 2});
  // A byte that starts nothing, a sequence cut by another character, one cut by the
  // delimiter, and a surrogate written in UTF-8.
  delimited_job(dir,
                "a\xff"
                "b\xc3(c\xe2\x82;\xed\xa0\x80z\nok;\xc3\xa9\n",
                {"1", "2"});
  for (const char* named : {"utf8", "utf8:cp850"}) {
    SCOPED_TRACE(named);
    use_codage(named);
    const std::string e = std::string(named) == "utf8" ? "é" : "\x82";
    EXPECT_EQ(run(), "a?b?(c?   \r\n???z      \r\nok        \r\n" + e + "         \r\n\f");
    EXPECT_EQ(codage_remplaces(), 6);
  }
}

TEST_F(EncodingTest, AByteOrderMarkIsNoPartOfTheFirstRecord) {
  use_format({.N = 2, .C = 6, .L = 1});
  delimited_job(dir, "\xEF\xBB\xBFHélène\nZoë\n", {"1"});
  use_codage("utf8");
  EXPECT_EQ(run(), "HélèneZoë   \r\n\f");
  EXPECT_EQ(run(), "HélèneZoë   \r\n\f") << "in every run";
  use_codage("utf8:cp850");
  EXPECT_EQ(run(), "H\x82l\x8aneZo\x89   \r\n\f");
  EXPECT_EQ(codage_remplaces(), 0);
  use_codage("octets");
  EXPECT_EQ(run().substr(0, 3), "\xEF\xBB\xBF") << "bytes are bytes";
  // A spreadsheet export's mark goes in every encoding: it is no part of a header name.
  for (const char* named : {"octets", "utf8", "utf8:cp850"}) {
    SCOPED_TRACE(named);
    use_codage(named);
    delimited_job(dir, "\xEF\xBB\xBFNom;Ville\nZoe;Paris\n", {"Nom+ville"});
    job_options.entete = true;
    EXPECT_EQ(run(), "Zoe Pa\r\n\f");
    job_options.entete = false;
    job_options.csv = true;
    delimited_job(dir, "\xEF\xBB\xBFZoe;Paris\n", {"1+2"});
    EXPECT_EQ(run(), "Zoe Pa\r\n\f");
    job_options.csv = false;
  }
}

// The characters replaced count as the labels print them: those of a field no label
// shows or of the header do not, every copy of a label does; whatever way the record is
// read (taken ahead on the reading thread for a big file, across joined lines of a
// spreadsheet record, cut by a layout, typed at the screen).
TEST_F(EncodingTest, ReplacedCharactersCountAsTheLabelsPrintThem) {
  struct Case {
    const char* what;
    std::string data;  // "" for screen labels
    std::vector<std::string> lines;
    long expected;
    bool entete = false, csv = false;
    long copies = 1;
    const char* layout = nullptr;
  };
  std::string big;
  for (int i = 0; i < 20000; ++i) big += "Łx;y\n";
  const Case cases[] = {
      {"printed", "Łódź;Œuvre;ok\n", {"1", "2"}, 3},
      {"never printed", "Łódź;Œuvre;ok\n", {"3"}, 0},
      {"one of two fields", "Łódź;Œuvre;ok\n", {"2+3"}, 1},
      {"named twice, copied", "Ł;x\n", {"1", "1+2"}, 6, false, false, 3},
      {"the header", "Łukasz;Nom\nA;B\n", {"1"}, 0, true},
      {"joined lines", "\"a\nŁ\";b\n", {"1"}, 1, false, true},
      {"joined lines, other field", "\"a\nŁ\";b\n", {"2"}, 0, false, true},
      {"read ahead", big, {"1"}, 20000},
      {"read ahead, never printed", big, {"2"}, 0},
      {"fixed", "Łab\n", {"1"}, 1, false, false, 1, "2;2;1;\n"},
      {"fixed, never printed", "Łab\n", {"2"}, 0, false, false, 1, "2;2;1;\n"},
      {"screen", "", {"1", "2"}, 18, false, false, 2},
      // An accent the code page lacks comes out as no byte at all, at its field's end.
      {"accent dropped", "Me\xcc\x81;x;\xcc\x81y\n", {"1"}, 1},
      {"accent dropped, other fields", "Me\xcc\x81;x;\xcc\x81y\n", {"2+3"}, 1},
  };
  for (const Case& c : cases)
    for (bool fast : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (fast ? "" : ", the plain way"));
      fresh(terminal_edition);
      set_fast_records(fast);
      use_format({.N = 1, .C = 20, .L = static_cast<int16_t>(c.lines.size())});
      if (c.data.empty()) {
        screen_job({"Łő", "Œ"});
        msg.answers = {3};
      } else if (c.layout) {
        ASSERT_EQ(open_input(dir.write("fixe.dat", c.data), dir.write("fixe.def", c.layout)),
                  InputKind::fixed);
      } else {
        delimited_job(dir, c.data, {});
      }
      for (std::size_t i = 0; i < c.lines.size(); ++i) place[i + 1].assign(c.lines[i]);
      FICHIER = PRESENTATION = 1;
      job_options.entete = c.entete;
      job_options.csv = c.csv;
      job_options.copies = c.copies;
      use_codage("utf8:cp850");
      run();
      set_fast_records(true);
      EXPECT_EQ(codage_remplaces(), c.expected);
    }
}

// The layout counts the file's bytes; the fields it cuts are read as characters.
TEST_F(EncodingTest, FixedRecordsAreCutInBytesAndLaidOutInCharacters) {
  use_format({.N = 2, .C = 7, .L = 2, .H = 1});
  for (const char* bom : {"", "\xEF\xBB\xBF"}) {
    SCOPED_TRACE(*bom ? "after a byte-order mark" : "plain");
    const std::string data = std::string(bom) +
                             "Hélène"
                             "Müll"
                             "\n"
                             "Zoë Ang"
                             "Léa."
                             "\n";
    ASSERT_EQ(open_input(dir.write("fixe.dat", data), dir.write("fixe.def", "8;5;1;\n")),
              InputKind::fixed);
    place[1].assign("1");
    place[2].assign("2");
    FICHIER = PRESENTATION = 1;
    use_codage("utf8:cp850");
    EXPECT_EQ(run(),
              "H\x82l\x8ane  Zo\x89 Ang \r\nM\x81ll    L\x82"
              "a.    \r\n\f");
  }
}

// A line of the data holds as many characters as a line of bytes holds bytes, its line end
// after them included; the rest of a longer one is the next record.
TEST_F(EncodingTest, ARecordLineCountsCharacters) {
  use_codage("utf8:cp850");
  use_format({.N = 1, .C = 1, .L = 1});
  for (int length : {254, 255}) {
    SCOPED_TRACE(length);
    delimited_job(dir, times(length, "é") + "\nx\n", {"1"});
    EXPECT_EQ(run(), length == 254 ? "\x82\r\nx\r\n\f" : "\x82\r\n\x82\r\nx\r\n\f");
  }
}

TEST_F(EncodingTest, ScreenTextsStayInTheDataEncodingAndPrintInThePrinters) {
  use_codage("utf8:cp850");
  EXPECT_EQ(screen_to_data("\x82t\x82 \x85 Li\x8a"
                           "ge"),
            "été à Liège");
  EXPECT_EQ(data_to_screen("été à Liège"),
            "\x82t\x82 \x85 Li\x8a"
            "ge");
  use_format({.N = 2, .C = 6, .L = 1});
  screen_job({screen_to_data("\x82t\x82")});
  msg.answers = {2};
  EXPECT_EQ(run(), "\x82t\x82   \x82t\x82   \r\n\f");
  EXPECT_EQ(champ[1].view(), "été") << "kept as typed, for the settings file";
  use_codage("octets");
  EXPECT_EQ(screen_to_data("\x82t\x82"), "\x82t\x82");
}

// Other pairs of encodings: code page to code page, code page to UTF-8, and a data
// encoding of several bytes per character that iconv reads.
struct Pair {
  const char* name;
  const char* codage;
  const char* data;
  const char* expected;
};

class OtherPairs : public EncodingTest, public ::testing::WithParamInterface<Pair> {};

TEST_P(OtherPairs, PrintTheSameLetters) {
  use_codage(GetParam().codage);
  use_format({.N = 1, .C = 4, .L = 1});
  delimited_job(dir, GetParam().data, {"1"});
  EXPECT_EQ(run(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, OtherPairs,
    ::testing::Values(Pair{"cp850_latin1", "cp850:latin1", "\x82t\x82\n", "\xe9t\xe9 \r\n\f"},
                      Pair{"cp437_utf8", "cp437:utf8", "\x82t\x82\n", "été \r\n\f"},
                      Pair{"latin9_cp1252", "latin9:cp1252", "\xa4uro\n", "\x80uro\r\n\f"},
                      Pair{"gb18030_utf8", "gb18030:utf8", "\xd6\xd0\xce\xc4!\n", "中文! \r\n\f"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Naming {
  const char* named;
  const char* refusal;  // empty when the name is taken
  const char* kept;     // what the job keeps of a name taken, to be saved
};

class Names : public ::testing::TestWithParam<Naming> {
 protected:
  void TearDown() override { reset_codage(); }
};

TEST_P(Names, AreTakenOrRefusedWithTheReason) {
  std::string why;
  ASSERT_TRUE(set_codage("utf8:cp850", why));
  const bool taken = set_codage(GetParam().named, why);
  EXPECT_EQ(taken ? std::string() : why, GetParam().refusal);
  // A refused name leaves the job as it was.
  EXPECT_EQ(codage, taken ? GetParam().kept : "utf8:cp850");
}

INSTANTIATE_TEST_SUITE_P(
    Codage, Names,
    ::testing::Values(Naming{"", "", ""}, Naming{"octets", "", ""}, Naming{"OCTETS:octets", "", ""},
                      Naming{"utf8", "", "utf8"}, Naming{" UTF-8 : IBM850 ", "", "UTF-8:IBM850"},
                      Naming{"latin9:cp437", "", "latin9:cp437"},
                      Naming{"sjis:cp1252", "", "sjis:cp1252"},
                      Naming{"bogus", "Codage inconnu : bogus", ""},
                      Naming{"utf8:bogus", "Codage inconnu : bogus", ""},
                      Naming{"octets:cp850", "Codage inutilisable : octets:cp850", ""},
                      Naming{"utf8:", "Codage inconnu : ", ""},
                      Naming{"utf-16", "Codage inutilisable : utf-16", ""},
                      Naming{"utf8:sjis", "Codage inutilisable pour l'imprimante : sjis", ""}));

}  // namespace
}  // namespace runtest
