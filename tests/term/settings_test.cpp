// The settings file of batch runs: its lookup, its loading into the job state and its
// writing from it.
#include "engine/settings/settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/charsets/encoding.h"
#include "engine/job/long_options.h"
#include "engine/job/options.h"
#include "engine/records/input.h"
#include "term/cmdline.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/run_support.h"
#include "tests/support/case_name.h"

namespace {

using runtest::Scratch;
using runtest::slurp;

// One settings file and one question put to it. A value of std::nullopt stands for a key the
// lookup does not find and for one that is there but empty; the lookup gives the same answer for
// both.
struct LookupCase {
  const char* what;
  std::string file;
  const char* section;
  const char* key;
  std::optional<std::string> value;
};

class LookupTest : public ::testing::TestWithParam<LookupCase> {};

// The file is there in each case, so opened() has to hold even when the value is std::nullopt: a
// missing key is no failure to open.
TEST_P(LookupTest, FindsWhatTheFileHolds) {
  const LookupCase& c = GetParam();
  Scratch dir;
  Lookup found = read_inifile(dir.write("job.ini", c.file), c.section, c.key);
  EXPECT_TRUE(found.opened());
  EXPECT_EQ(found.value, c.value);
}

// With "libelle=" before it the line is 108 characters. Cut at 99, less the 8 of the key and its
// =, it leaves the 91 x the long line case expects.
const std::string kLong = std::string(100, 'x');

// The rules the table pins down: a key matches by its beginning, so marge finds margeXY, but
// ligne01 does not find ligne1; the first line that matches settles the answer, even when it is
// empty or has no =; only the first section of a name is searched, and any line starting with [
// ends it. In the case of the rest of a long line, k= and 97 x fill the 99 characters exactly, so
// z=2 is read as a line of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, LookupTest,
    ::testing::Values(
        LookupCase{"plain", "[format]\nmarge=5\n", "format", "marge", "5"},
        LookupCase{"crlf", "[format]\r\nmarge=5\r\n", "format", "marge", "5"},
        LookupCase{"cr before the line feed", "[format]\nmarge=5\r\r\n", "format", "marge", "5"},
        LookupCase{"cr at the end of the file", "[format]\nmarge=5\r", "format", "marge", "5"},
        LookupCase{"key followed by letters", "[format]\nmargeXY=7\n", "format", "marge", "7"},
        LookupCase{"one-digit line key", "[presentation]\nligne1=3\n", "presentation", "ligne01",
                   std::nullopt},
        LookupCase{"only the first section of a name", "[format]\nmarge=1\n[format]\nlibelle=B\n",
                   "format", "libelle", std::nullopt},
        LookupCase{"value holding =", "[fichiers]\ndonnees=a=b.txt\n", "fichiers", "donnees",
                   "a=b.txt"},
        LookupCase{"empty value", "[fichiers]\ndonnees=\netiquettes=x\n", "fichiers", "donnees",
                   std::nullopt},
        LookupCase{"first match wins even when empty", "[f]\nk=\nk=2\n", "f", "k", std::nullopt},
        LookupCase{"blanks kept", "[format]\nlibelle=  A4  \n", "format", "libelle", "  A4  "},
        LookupCase{"leading = skipped", "[format]\n==marge=3\n", "format", "marge", "3"},
        LookupCase{"key without =", "[format]\nmarge\nmarge=4\n", "format", "marge", std::nullopt},
        LookupCase{"line of = only", "[f]\n===\nk=1\n", "f", "k", "1"},
        LookupCase{"section name with no ]", "[format\nmarge=5\n", "format", "marge", std::nullopt},
        LookupCase{"section ends at any [", "[format]\n[x\nmarge=5\n", "format", "marge",
                   std::nullopt},
        LookupCase{"section case counts", "[Format]\nmarge=5\n", "format", "marge", std::nullopt},
        LookupCase{"lines before the first section", "marge=9\n[format]\nmarge=5\n", "format",
                   "marge", "5"},
        LookupCase{"long line cut at 99", "[format]\nlibelle=" + kLong + "\n", "format", "libelle",
                   std::string(91, 'x')},
        LookupCase{"rest of a long line is a line", "[f]\nk=" + std::string(97, 'x') + "z=2\n", "f",
                   "z", "2"},
        LookupCase{"missing section", "[a]\nk=1\n", "b", "k", std::nullopt}),
    [](const auto& info) { return testsupport::case_name(info.param.what); });

// The lookup hands back the errno of the failed open, which lets a caller tell a file that is not
// there from a key that is not there.
TEST(Lookup, MissingFileGivesTheSystemsReason) {
  Scratch dir;
  Lookup found = read_inifile(dir.path("none.ini"), "format", "marge");
  EXPECT_FALSE(found.opened());
  EXPECT_EQ(found.error, ENOENT);
}

// Tests that load or save a whole job. The job state is global, so a test that goes through a
// second load calls reset_state() first, then names its files and options again.
class SettingsTest : public EngineTest {
 protected:
  // Loads text as the settings file, keeping what went to standard error.
  Loaded load(const std::string& text) {
    // load_settings() takes no argument: it reads the file named by the global inifile, which
    // therefore has to be set before the call.
    inifile = dir.write("job.ini", text);
    testing::internal::CaptureStderr();
    Loaded got = load_settings();
    err = testing::internal::GetCapturedStderr();
    return got;
  }
  // Another name for the folder of the base fixture, not a second folder.
  const Scratch& dir = folder_;
  std::string err;
};

// A [format] section whose numbers stay fixed except for the lines per label. The doubled
// backslashes put the escapes in the file as text, a backslash and three digits, for the loader to
// decode.
std::string format_section(int lines) {
  return "[format]\nlibelle=Planche 3 x 8\nnbre_en_largeur=3\nnbre_caracteres=35\n"
         "nbre_lignes=" +
         std::to_string(lines) +
         "\nmarge=2\nespace_horizontal=3\nespace_vertical=1\n"
         "nbre_rangee_par_page=8\nnbre_page_cadrage=1\ninit_debut_page=\\027E\n"
         "init_fin_page=\\012\n";
}

// The data file has to exist before the load, since a job whose input cannot be opened ends as
// Loaded::failed.
TEST_F(SettingsTest, DelimitedJobFillsTheWorkingSlotAndTheJob) {
  dir.write("adr.txt", "a;b\n");
  ASSERT_EQ(load(format_section(3) + "\n[fichiers]\ndonnees=" + dir.path("adr.txt") +
                 "\ndelimiteur=;\netiquettes=out.prn\n\n[presentation]\nligne01=1\n"
                 "ligne02=2\nligne03=3+4\n"),
            Loaded::ready);
  // Whatever slot a job was saved from, a settings file is loaded into slot 0, and FORMAT points
  // there.
  EXPECT_EQ(FORMAT, 0);
  EXPECT_EQ(libelle[0], "Planche 3 x 8");
  EXPECT_EQ((std::vector<int>{etilar[0], maxcareti[0], maxligeti[0], marge[0], maxintetihor[0],
                              maxintetiver[0], maxetipag[0], maxpagcad[0]}),
            (std::vector<int>{3, 35, 3, 2, 3, 1, 8, 1}));
  // The page string is kept twice: avtpagimp as it was written, which a later save can put back,
  // and avtpage as the bytes it stands for.
  EXPECT_EQ(avtpagimp[0], "\\027E");
  // The three digits are decimal: 027 is byte 27, hexadecimal 1b. The literal is in two pieces
  // because E is a hexadecimal digit and would otherwise be taken into the \x escape.
  EXPECT_EQ(avtpage[0], std::optional<std::string>("\x1b"
                                                   "E"));
  // Decimal again: 012 is byte 12, the form feed; read as octal it would be a line feed.
  EXPECT_EQ(aprpage[0], std::optional<std::string>("\f"));
  EXPECT_EQ(outputfile, "out.prn");
  EXPECT_EQ(delimiteur, std::optional<std::string>(";"));
  EXPECT_EQ(ALECRAN, 0);
  EXPECT_EQ(FIXED, 0);
  EXPECT_EQ(place[3].view(), "3+4");
  EXPECT_EQ(err, "");
}

// The key left out and the key left empty look the same to the lookup, so both have to give a
// screen job.
TEST_F(SettingsTest, MissingOrEmptyDonneesMakesAScreenJob) {
  for (std::string files : {"", "donnees=\n"}) {
    reset_state();
    ASSERT_EQ(load(format_section(2) + "[fichiers]\n" + files +
                   "etiquettes=o\n[presentation]\nligne01=Bonjour\nligne02=  Paris  \n"),
              Loaded::ready);
    EXPECT_EQ(inputfile, "ECRAN");
    EXPECT_EQ(ALECRAN, 1);
    EXPECT_EQ(champ[1].view(), "Bonjour");
    EXPECT_EQ(champ[2].view(), "  Paris  ");
    EXPECT_EQ(place[1].view(), "1");
    EXPECT_EQ(place[2].view(), "2");
  }
}

// Nothing creates this file, so the load fails on opening it. A name taken for the screen would
// have given Loaded::ready instead.
TEST_F(SettingsTest, LowerCaseEcranIsADataFile) {
  EXPECT_EQ(load(format_section(1) + "[fichiers]\ndonnees=" + dir.path("ecran") + "\n"),
            Loaded::failed);
  EXPECT_EQ(err, "Pas de fichier input : No such file or directory\n");
}

// load() is not used here because it would write the settings file first.
TEST_F(SettingsTest, MissingSettingsFileIsReported) {
  inifile = dir.path("none.ini");
  testing::internal::CaptureStderr();
  EXPECT_EQ(load_settings(), Loaded::failed);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Erreur ouverture fichier BATCH: No such file or directory\n");
}

// Without a [fichiers] section this is a screen job, so the texts land in champ. The label asks
// for 40 lines, but the field stores end at 29, and the load has to stop there without failing.
TEST_F(SettingsTest, MoreLinesThanTheStoresReadsTwentyNine) {
  std::string text = format_section(40) + "[presentation]\n";
  for (int i = 1; i <= 40; ++i) {
    char l[32];
    // The number is padded to two digits because the loader looks for ligne01, which a line
    // ligne1= would not match.
    std::snprintf(l, sizeof l, "ligne%02d=t%d\n", i, i);
    text += l;
  }
  ASSERT_EQ(load(text), Loaded::ready);
  EXPECT_EQ(champ[29].view(), "t29");
  EXPECT_EQ(place[29].view(), "29");
}

// The number of lines per label bounds the reading of [presentation]: at 0 even a ligne01 that is
// there is left unread.
TEST_F(SettingsTest, NoLinePerLabelReadsNoPresentation) {
  ASSERT_EQ(load(format_section(0) + "[presentation]\nligne01=x\n"), Loaded::ready);
  EXPECT_TRUE(champ[1].empty());
  EXPECT_TRUE(place[1].empty());
}

// The section holds nothing but the name, and the load is still ready: the other format keys may
// be left out.
TEST_F(SettingsTest, NameLongerThanTheSlotIsCut) {
  ASSERT_EQ(load("[format]\nlibelle=" + std::string(50, 'n') + "\n"), Loaded::ready);
  EXPECT_EQ(libelle[0], std::string(LIBELLE_MAX, 'n'));
}

// The settings text names no layout file, so the job is a fixed one only while formatfile is set
// from elsewhere. After reset_state() the same text loads as a delimited job, with the character 1
// as its separator.
TEST_F(SettingsTest, FixedJobNeedsItsLayoutAgain) {
  std::string data = dir.write("fix.dat", "abc1\n");
  std::string text = format_section(1) + "[fichiers]\ndonnees=" + data +
                     "\ndelimiteur=1\netiquettes=o\n[presentation]\nligne01=1\n";
  formatfile = dir.write("format.def", "3;2;\n");
  ASSERT_EQ(load(text), Loaded::ready);
  EXPECT_EQ(FIXED, 1);
  // The layout gives two widths, 3 and 2, and nbrechamp is one more than their count.
  EXPECT_EQ(nbrechamp, 3);
  reset_state();
  ASSERT_EQ(load(text), Loaded::ready);
  EXPECT_EQ(FIXED, 0);
  EXPECT_EQ(delimiteur, std::optional<std::string>("1"));
}

// delimiteur= is written as the control strings are; a plain character reads as it always
// did, and the field separator is the first byte. One named on the command line holds.
TEST_F(SettingsTest, TheDelimiterReadsAsAControlString) {
  const std::string data = dir.write("adr.txt", "a;b\n");
  // Value in the file, then what the job holds. \009 is decimal for a tab; a backslash without
  // three digits after it is itself, so \t gives a backslash; \059; decodes to two semicolons, of
  // which the first byte stays; \000 ends the string at once and leaves it empty.
  const std::pair<std::string, std::string> cases[] = {
      {";", ";"},   {"\\009", "\t"}, {"\t", "\t"},    {"\\", "\\"},  {"\\t", "\\"},
      {";;x", ";"}, {"", ""},        {"\\059;", ";"}, {"\\000", ""},
  };
  for (const auto& [value, held] : cases) {
    SCOPED_TRACE(testsupport::spelled(value));
    reset_state();
    ASSERT_EQ(load(format_section(1) + "[fichiers]\ndonnees=" + data + "\ndelimiteur=" + value +
                   "\netiquettes=o\n"),
              Loaded::ready);
    // An empty expectation still needs a value in delimiteur: an optional without one does not
    // compare equal to an empty string.
    EXPECT_EQ(delimiteur, held);
    reset_state();
    // The option has to come after reset_state(), which drops it, and before the load, which must
    // then leave it alone. The comma is in none of the cases, so a value taken from the file would
    // show.
    ASSERT_EQ(take_long_option("--delimiteur=,"), LongWord::taken);
    ASSERT_EQ(load(format_section(1) + "[fichiers]\ndonnees=" + data + "\ndelimiteur=" + value +
                   "\netiquettes=o\n"),
              Loaded::ready);
    EXPECT_EQ(delimiteur, ",") << "the command line's";
  }
}

// A delimited job as the Files and Presentation steps leave it, in format slot 2.
void delimited_job_in_slot2(const std::string& data) {
  // The blanks at the end of the name are there on purpose: saving and loading must keep them.
  libelle[2] = "Planche 3 x 8  ";
  etilar[2] = 3;
  maxcareti[2] = 35;
  maxligeti[2] = 3;
  marge[2] = 2;
  maxintetihor[2] = 3;
  maxintetiver[2] = 1;
  maxetipag[2] = 8;
  maxpagcad[2] = -1;
  set_page_strings(2, "\\027E", "\\012");
  // Slot 2, not 0, so that a save which ignored FORMAT and wrote the working slot would be caught.
  FORMAT = 2;
  // The caller has to create the data file first. A failed ASSERT here leaves this helper only;
  // the test that called it goes on.
  ASSERT_EQ(open_input(data, std::nullopt), InputKind::delimited);
  delimiteur = ";";
  outputfile = "labels.prn";
  place[1].assign("1");
  place[2].assign("2");
  place[3].assign("3+4");
}

// The whole file is compared, so the order of sections and keys, the blank lines and the CR LF
// ends all count. A delimited job without options, encoding or attributes gets no line for them.
TEST_F(SettingsTest, WrittenFileHoldsTheJobLineByLine) {
  std::string data = dir.write("adr.txt", "");
  delimited_job_in_slot2(data);
  writefile = dir.path("saved.ini");
  ASSERT_TRUE(write_settings(1234567));
  EXPECT_EQ(slurp(*writefile),
            "[format]\r\nlibelle=Planche 3 x 8  \r\nnbre_en_largeur=3\r\nnbre_caracteres=35\r\n"
            "nbre_lignes=3\r\nmarge=2\r\nespace_horizontal=3\r\nespace_vertical=1\r\n"
            "nbre_rangee_par_page=8\r\nnbre_page_cadrage=-1\r\ninit_debut_page=\\027E\r\n"
            "init_fin_page=\\012\r\n\r\n[fichiers]\r\ndonnees=" +
                data +
                "\r\ndelimiteur=;\r\netiquettes=labels.prn\r\n\r\n[presentation]\r\n"
                "ligne01=1\r\nligne02=2\r\nligne03=3+4\r\n\r\n[execution]\r\nnombre=1234567\r\n");
}

TEST_F(SettingsTest, WrittenFileLoadsBackTheSameJob) {
  std::string data = dir.write("adr.txt", "");
  delimited_job_in_slot2(data);
  writefile = dir.path("saved.ini");
  ASSERT_TRUE(write_settings(7));
  std::string saved = slurp(*writefile);
  // Without the reset the values set by hand would still be in the job state and could hide a key
  // that was not read.
  reset_state();
  inifile = dir.path("saved.ini");
  ASSERT_EQ(load_settings(), Loaded::ready);
  EXPECT_EQ(libelle[0], "Planche 3 x 8  ");
  EXPECT_EQ(maxpagcad[0], -1);
  EXPECT_EQ(place[3].view(), "3+4");
  // The number of labels is looked up in the file itself, as the replay of a job would find it
  // under [execution].
  EXPECT_EQ(read_inifile(*inifile, "execution", "nombre").value, "7");
  writefile = dir.path("again.ini");
  ASSERT_TRUE(write_settings(7));
  // The job came from slot 2 and is now in slot 0; saving it again must give the same bytes, which
  // catches a loss in any key, not just those checked above.
  EXPECT_EQ(slurp(*writefile), saved);
}

// A tab is saved as its escape, and read back as the same byte.
TEST_F(SettingsTest, ATabDelimiterIsSavedAsItsEscape) {
  delimited_job_in_slot2(dir.write("adr.txt", "a\tb\n"));
  delimiteur = "\t";
  writefile = dir.path("saved.ini");
  ASSERT_TRUE(write_settings(1));
  const std::string saved = slurp(*writefile);
  // A tab is byte 9, written as three decimal digits.
  EXPECT_NE(saved.find("\r\ndelimiteur=\\009\r\n"), std::string::npos) << saved;
  reset_state();
  inifile = dir.path("saved.ini");
  ASSERT_EQ(load_settings(), Loaded::ready);
  EXPECT_EQ(delimiteur, "\t");
}

// A fixed-record job keeps its layout file and its displacement: replayed without -f and
// -d it reads the same records; -f and -d named again hold over the saved ones.
TEST_F(SettingsTest, AFixedJobKeepsItsLayoutAndDisplacementUnlessTheCommandLineNamesThem) {
  delimited_job_in_slot2(dir.write("fix.dat", "xxabc1\n"));
  formatfile = dir.write("format.def", "3;2;\n");
  // The helper has opened the file as delimited; opening it again with a layout turns the job into
  // a fixed one. The widths 3 and 2 add up to the five bytes of abc1 and its line feed, and the
  // displacement of 2 covers the xx before them.
  ASSERT_EQ(open_input(dir.path("fix.dat"), formatfile), InputKind::fixed);
  deplacement = 2;
  writefile = dir.path("saved.ini");
  ASSERT_TRUE(write_settings(1));
  const std::string saved = slurp(*writefile);
  EXPECT_NE(saved.find("\r\netiquettes=labels.prn\r\nfichier_format=" + *formatfile +
                       "\r\ndeplacement=2\r\n\r\n[presentation]"),
            std::string::npos)
      << saved;

  // First replay: nothing is named on the command line, so layout and displacement can only come
  // from the saved file.
  reset_state();
  inifile = dir.path("saved.ini");
  ASSERT_EQ(load_settings(), Loaded::ready);
  EXPECT_EQ(FIXED, 1);
  EXPECT_EQ(formatfile, dir.path("format.def"));
  EXPECT_EQ(deplacement, 2);

  reset_state();
  inifile = dir.path("saved.ini");
  formatfile = dir.write("other.def", "1;1;1;1;\n");
  deplacement = 0;
  // The flag is what sets a displacement of 0 asked for apart from one not given; the number alone
  // could not hold against the saved 2.
  deplacement_named = true;
  ASSERT_EQ(load_settings(), Loaded::ready);
  // Four widths give 5; the saved layout would have given 3.
  EXPECT_EQ(nbrechamp, 5) << "the layout named by -f";
  EXPECT_EQ(deplacement, 0) << "the displacement named by -d";
}

// Attribute strings are saved as control strings, whatever bytes they hold, and read back
// as the same bytes; a number no label can print (past the field stores) is not saved.
TEST_F(SettingsTest, AttributesAreSavedAsControlStringsAndReadBackByteForByte) {
  delimited_job_in_slot2(dir.write("adr.txt", ""));
  struct Attribute {
    int number;
    std::optional<std::string> on, off;
    const char* saved;
  };
  // On loading, \123 would be read as one byte, so the backslash before three digits is itself
  // saved as \092, while the one in a\b can stay. A string that is there but empty is saved as
  // \000, one that is not there as an empty value. Bytes such as \xe9 and \x7f go out as they are.
  // The numbers rise, since the save writes attributes in that order.
  const Attribute cases[] = {
      {0,
       "\x1b"
       "E",
       "\x1b"
       "F",
       "activation00=\\027E\r\ndesactivation00=\\027F\r\n"},
      {4, "\\123x", "a\\b", "activation04=\\092123x\r\ndesactivation04=a\\b\r\n"},
      // There, but ended at once by an escaped zero byte.
      {7, std::string(), std::nullopt, "activation07=\\000\r\ndesactivation07=\r\n"},
      {12, "=;[\xe9]", "\t\r\n", "activation12==;[\xe9]\r\ndesactivation12=\\009\\013\\010\r\n"},
      {29, std::nullopt, "\x7f", "activation29=\r\ndesactivation29=\x7f\r\n"},
  };
  for (const Attribute& a : cases) {
    attr[a.number] = '1';
    avtchamp[a.number] = a.on;
    aprchamp[a.number] = a.off;
  }
  attr[30] = '1';  // past the 29 field stores of tavuunx
  avtchamp[30] = "x";
  writefile = dir.path("saved.ini");
  ASSERT_TRUE(write_settings(1));
  const std::string saved = slurp(*writefile);
  std::string lines;
  for (const Attribute& a : cases) lines += a.saved;
  // The match runs from the last line of [presentation] to the next section, so a stray
  // activation30 or any line out of order would break it.
  EXPECT_NE(saved.find("ligne03=3+4\r\n" + lines + "\r\n[execution]"), std::string::npos) << saved;

  reset_state();
  inifile = dir.path("saved.ini");
  ASSERT_EQ(load_settings(), Loaded::ready);
  for (const Attribute& a : cases) {
    EXPECT_EQ(attr[a.number], '1') << a.number;
    EXPECT_EQ(avtchamp[a.number], a.on) << a.number;
    EXPECT_EQ(aprchamp[a.number], a.off) << a.number;
  }
  // Number 1 was not set and 30 was not saved; after the reset both must still be 0.
  for (int n : {1, 30}) EXPECT_EQ(attr[n], 0) << n;
}

// A spreadsheet export keeps 256 fields: an attribute of field 35 (of the numbers the
// attribute tables hold) is one a label prints, saved and read back; 50 is past the tables.
TEST_F(SettingsTest, ASpreadsheetExportsAttributesPastTheEditionsStoresAreSaved) {
  // The entete option is what makes the job an export here; it must be set before the save for
  // numbers past 29 to be written.
  delimited_job_in_slot2(dir.write("adr.txt", ""));
  job_options.entete = true;
  for (int n : {35, 49, 50}) {
    attr[n] = '1';
    avtchamp[n] = "<";
    aprchamp[n] = ">";
  }
  writefile = dir.path("saved.ini");
  ASSERT_TRUE(write_settings(1));
  const std::string saved = slurp(*writefile);
  // The text goes straight from 49 to [execution], which shows that 50 was left out.
  EXPECT_NE(saved.find("activation35=<\r\ndesactivation35=>\r\nactivation49=<\r\n"
                       "desactivation49=>\r\n\r\n[execution]"),
            std::string::npos)
      << saved;
  reset_state();
  inifile = dir.path("saved.ini");
  ASSERT_EQ(load_settings(), Loaded::ready);
  EXPECT_TRUE(job_options.entete);
  EXPECT_EQ(attr[35], '1');
  EXPECT_EQ(avtchamp[49], "<");
  EXPECT_EQ(attr[50], 0);
}

// A settings file of old, with neither the layout nor the attribute keys, reads as it
// always did: no layout but -f's, no displacement but -d's, no attribute.
TEST_F(SettingsTest, AnOldFileWithoutTheNewKeysReadsAsBefore) {
  std::string data = dir.write("fix.dat", "abc1\n");
  deplacement = 3;
  deplacement_named = true;
  // The file gives neither fichier_format nor deplacement, so the 3 named beforehand has to
  // survive the load and the job stays delimited.
  ASSERT_EQ(load(format_section(1) + "[fichiers]\ndonnees=" + data +
                 "\ndelimiteur=1\netiquettes=o\n[presentation]\nligne01=1\n"),
            Loaded::ready);
  EXPECT_EQ(FIXED, 0);
  EXPECT_FALSE(formatfile);
  EXPECT_EQ(deplacement, 3);
  for (int n = 0; n < NATTR; ++n) ASSERT_EQ(attr[n], 0) << n;
}

TEST_F(SettingsTest, ScreenJobSavesTheTypedTextsAndAtMostTwentyNineLines) {
  // More lines than there are field stores: the save has to stop at 29 rather than read past them.
  maxligeti[0] = 40;
  inputfile = "ECRAN";
  ALECRAN = 1;
  for (int i = 1; i <= 29; ++i) {
    champ[i].assign("t" + std::to_string(i));
    place[i].assign(std::to_string(i));
  }
  writefile = dir.path("s.ini");
  ASSERT_TRUE(write_settings(3));
  std::string text = slurp(*writefile);
  EXPECT_NE(text.find("donnees=ECRAN\r\ndelimiteur=\r\n"), std::string::npos);
  // In a screen job the text typed is saved, t29, and not the placement, 29; this is what loading
  // expects to find there.
  EXPECT_NE(text.find("ligne29=t29\r\n\r\n[execution]\r\nnombre=3\r\n"), std::string::npos);
  EXPECT_EQ(text.find("ligne30"), std::string::npos);
}

// Root saving a job over a user's settings file leaves it theirs, as it was.
TEST_F(SettingsTest, RewriteKeepsTheOwnerGroupAndPermissions) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  maxligeti[0] = 1;
  inputfile = "ECRAN";
  ALECRAN = 1;
  writefile = dir.write("s.ini", "old");
  ASSERT_EQ(::chown(writefile->c_str(), 4321, 4322), 0);
  // These permissions differ from those a new file would commonly get, so a rewrite that did not
  // carry them over would show.
  ASSERT_EQ(::chmod(writefile->c_str(), 0620), 0);
  ASSERT_TRUE(write_settings(1));
  struct stat st {};
  ASSERT_EQ(::stat(writefile->c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4321u);
  EXPECT_EQ(st.st_gid, 4322u);
  EXPECT_EQ(st.st_mode & 07777, 0620u);
  // Without this a save that did nothing would pass the checks above.
  EXPECT_NE(slurp(*writefile), "old");
}

// The job's encoding is saved in [execution] when it has one, and replayed from there
// unless the command line names another.
TEST_F(SettingsTest, EncodingIsSavedAndReadBackUnlessTheCommandLineNamesOne) {
  std::string data = dir.write("adr.txt", "");
  delimited_job_in_slot2(data);
  std::string why;
  ASSERT_TRUE(set_codage("utf8:cp850", why));
  writefile = dir.path("saved.ini");
  ASSERT_TRUE(write_settings(7));
  EXPECT_NE(slurp(*writefile).find("[execution]\r\nnombre=7\r\ncodage=utf8:cp850\r\n"),
            std::string::npos);
  reset_state();
  inifile = dir.path("saved.ini");
  ASSERT_EQ(load_settings(), Loaded::ready);
  EXPECT_EQ(codage, "utf8:cp850");

  reset_state();
  codage_option = "latin1";
  // The command line's encoding is put in force before the load, as the saved utf8:cp850 must find
  // it already there to give way to it.
  ASSERT_TRUE(apply_codage_option());
  inifile = dir.path("saved.ini");
  ASSERT_EQ(load_settings(), Loaded::ready);
  EXPECT_EQ(codage, "latin1");
}

// The data file is there, so the encoding alone makes the load fail. The message names just the
// half that is unknown, and codage is left empty.
TEST_F(SettingsTest, AnEncodingThatCannotBeUsedEndsTheBatchRun) {
  dir.write("adr.txt", "a;b\n");
  EXPECT_EQ(load(format_section(1) + "[fichiers]\ndonnees=" + dir.path("adr.txt") +
                 "\n[execution]\ncodage=utf8:klingon\n"),
            Loaded::failed);
  EXPECT_EQ(err, "Codage inconnu : klingon\n");
  EXPECT_EQ(codage, "");
}

// save_settings() puts the failure on standard error with the system's reason, besides returning
// false.
TEST_F(SettingsTest, SettingsFileThatCannotBeWrittenIsReported) {
  writefile = dir.path("no/such/folder.ini");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(save_settings(1));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Erreur ecriture fichier BATCH: No such file or directory\n");
}

TEST_F(SettingsTest, FailedWriteLeavesTheOldFileWhole) {
  writefile = dir.write("s.ini", "old");
  // The fault is set once the old file is in place, so that it strikes the rewrite.
  textfile::inject_fault(3);  // a step of the rewrite after the new file was made
  testing::internal::CaptureStderr();
  EXPECT_FALSE(save_settings(1));
  // Only the beginning is compared; the reason after it is whatever the injected fault gives.
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Erreur ecriture fichier BATCH: "),
            std::string::npos);
  EXPECT_EQ(slurp(*writefile), "old");
}

// With no writefile set the save counts as done, so a run that asked for none does not fail on it.
TEST_F(SettingsTest, NoSettingsFileNamedIsNothingToSave) {
  EXPECT_TRUE(save_settings(1));
}

// A one-line delimited job ending in the given [execution] lines, each of which must bring its own
// line end. The data file has to exist.
std::string delimited_job_text(const std::string& data, const std::string& execution) {
  return format_section(1) + "\n[fichiers]\ndonnees=" + data +
         "\ndelimiteur=;\netiquettes=out.prn\n\n[presentation]\nligne01=1\n\n[execution]\n" +
         execution;
}

// Only copies is named on both sides, and the 4 of the command line beats the file's 2; the
// options it does not name come from the file.
TEST_F(SettingsTest, OptionsComeFromExecutionAndTheCommandLineHolds) {
  const std::string data = dir.write("adr.txt", "a;b\n");
  ASSERT_EQ(take_long_option("--copies=4"), LongWord::taken);
  ASSERT_EQ(load(delimited_job_text(data,
                                    "nombre=0\ndebut=7\ncopies=2\ncompacter=1\ncsv=1\n"
                                    "entete=1\n")),
            Loaded::ready);
  EXPECT_EQ(job_options.debut, 7);
  EXPECT_EQ(job_options.copies, 4);
  EXPECT_TRUE(job_options.compacter && job_options.csv && job_options.entete);
}

// 0 is just below the accepted range, 1 to 32767. The value is refused and the load fails; it is
// not replaced by a default.
TEST_F(SettingsTest, AnOptionValueRefusedEndsTheBatchRun) {
  const std::string data = dir.write("adr.txt", "a;b\n");
  EXPECT_EQ(load(delimited_job_text(data, "nombre=0\ncopies=0\n")), Loaded::failed);
  EXPECT_EQ(err, "Option copies refusee : 0 (un nombre de 1 a 32767 attendu)\n");
}

TEST_F(SettingsTest, OptionsAreSavedAfterTheNumberOfLabels) {
  delimited_job_in_slot2(dir.write("adr.txt", ""));
  // The options not listed go back to their defaults, and the comparison runs to the end of the
  // file, so a line for compacter or entete would fail it.
  job_options = {.debut = 3, .copies = 2, .csv = true};
  writefile = dir.path("saved.ini");
  ASSERT_TRUE(write_settings(8));
  const std::string text = slurp(*writefile);
  EXPECT_EQ(text.substr(text.find("[execution]")),
            "[execution]\r\nnombre=8\r\ndebut=3\r\ncopies=2\r\ncsv=1\r\n");
}

TEST_F(SettingsTest, AScreenJobWithCopiesSavesTheCountAskedFor) {
  maxligeti[0] = 1;
  inputfile = "ECRAN";
  ALECRAN = 1;
  job_options.copies = 3;
  writefile = dir.path("s.ini");
  // The 12 labels printed count the copies: 12 / 3 = 4 is saved, and a replay with copies=3 makes
  // 12 again. Saving 12 would give 36.
  ASSERT_TRUE(write_settings(12));
  EXPECT_NE(slurp(*writefile).find("nombre=4\r\ncopies=3\r\n"), std::string::npos);
}

}  // namespace

namespace {

// Fails the rewrite at one step after another, in a new folder each round so that a file left by
// one round cannot be counted in the next.
TEST(SettingsWrite, EveryFailedStepLeavesTheOldFileAndNoTemporaryFile) {
  for (bool sticky : {false, true}) {
    for (int step = 1; step <= 12; ++step) {
      SCOPED_TRACE(testing::Message() << "step " << step << (sticky ? " sticky" : ""));
      // This test is outside the fixture, so it chooses the edition and clears the job state
      // itself, each round.
      set_edition(terminal_edition);
      reset_state();
      runtest::Scratch dir;
      inputfile = "ECRAN";
      ALECRAN = 1;
      maxligeti[0] = 2;
      champ[1].assign("Bonjour");
      writefile = dir.write("s.ini", "old");
      textfile::inject_fault(step, sticky);
      bool written = write_settings(3);
      // The fault is lifted before the checks, so that it cannot reach them or the next round.
      textfile::clear_faults();
      std::size_t files = 0;
      for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path(""))) ++files;
      // One file, s.ini, has to be left whether the save succeeded or not: a temporary file still
      // there would make it two.
      EXPECT_EQ(files, 1u);
      std::string now = runtest::slurp(*writefile);
      // The test does not fix which steps make the save fail, only that its answer is true to the
      // file: the new job when it says written, the old content untouched when it does not.
      if (written) {
        EXPECT_NE(now.find("ligne01=Bonjour"), std::string::npos);
      } else {
        EXPECT_EQ(now, "old");
      }
    }
  }
  // The state is global; the screen job set up here must not reach the tests that run afterwards.
  reset_state();
}

}  // namespace
