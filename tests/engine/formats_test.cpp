/*
 * Checks how the formats file is loaded into the global table and rewritten from it, byte for
 * byte. A test writes formats.txt, opens and reads it, then looks at the slots from 1 to
 * MAXFORMAT, or fills slot 0 and gives write_formats an answer to its question. Opening comes
 * before reading, and a rewrite leaves a stream open for the next reading. The table, the file
 * names and the stream are globals that the tests and the engine share, so a test that changes
 * edition sets the file name again afterwards.
 */
#include "engine/job/formats.h"

#include <sys/stat.h>

#include <filesystem>

#include "engine/job/control.h"
#include "engine_fixture.h"
#include "tests/support/other_user.h"

namespace {

// The name is padded or cut to 30 characters and the eight numbers run upwards from a:
// line_of("Format 3", 3) holds 3 to 10, each four wide. The page strings go in as they are spelled
// in the file, not as the bytes they stand for.
std::string line_of(const std::string& name, int a, const std::string& before = "",
                    const std::string& after = "") {
  // The fixed parts take 75 characters, so the two page strings may have 124 together before
  // snprintf cuts the line.
  char text[200];
  std::snprintf(text, sizeof text, "%-30.30s;%4d;%4d;%4d;%4d;%4d;%4d;%4d;%4d;%s;%s;\r\n",
                name.c_str(), a, a + 1, a + 2, a + 3, a + 4, a + 5, a + 6, a + 7, before.c_str(),
                after.c_str());
  return text;
}

/// The line the writer makes for a format whose numbers are all 0.
std::string zero_line(const std::string& name, const std::string& before = "",
                      const std::string& after = "") {
  // The name fills positions 0 to 29 and its separator 30; eight numbers of four characters with
  // seven separators between them make the 39 characters from 31. This holds as long as no number
  // needs more than four characters.
  return line_of(name, 0, before, after).replace(31, 39, "   0;   0;   0;   0;   0;   0;   0;   0");
}

// Since these lines are already in the writer's layout, a rewrite must give them back unchanged,
// and tests can compare the whole file with lines(n).
std::string lines(int n) {
  std::string s;
  for (int k = 1; k <= n; ++k) s += line_of("Format " + std::to_string(k), k);
  return s;
}

// Adds to the fixture a loader that returns what was printed, and ready-made answers to the
// writer's question.
class Formats : public FormatsFileTest {
 protected:
  /// Loads text as the formats file; what the loading reported on stdout and stderr.
  std::pair<std::string, std::string> load(const std::string& text) {
    // The capture starts after the opening, so the pair returned holds only what read_formats
    // printed.
    write("formats.txt", text);
    EXPECT_TRUE(open_formats());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    read_formats();
    std::string out = testing::internal::GetCapturedStdout();
    return {out, testing::internal::GetCapturedStderr()};
  }
  // Makes the callable that write_formats asks. When asked is given, each call adds one to it, so
  // a test can tell a refusal made before the question from one made after; the counter must
  // outlive the callable.
  static std::function<std::string()> answer(std::string a, int* asked = nullptr) {
    return [a, asked] {
      if (asked) ++*asked;
      return a;
    };
  }
};

// The page strings are kept twice: avtpagimp and aprpagimp hold the spelling of the file, avtpage
// and aprpage the bytes. The three digits are decimal: \027 gives 27, the escape character 0x1b,
// and \012 gives 12, the form feed.
TEST_F(Formats, LoadsEveryColumnOfAWellFormedLine) {
  load("Planche A4;3;35;8;2;1;0;8;1;\\027E;\\012;\r\n");
  ASSERT_EQ(MAXFORMAT, 1);
  EXPECT_EQ(libelle[1], "Planche A4");
  EXPECT_EQ(etilar[1], 3);
  EXPECT_EQ(maxcareti[1], 35);
  EXPECT_EQ(maxligeti[1], 8);
  EXPECT_EQ(marge[1], 2);
  EXPECT_EQ(maxintetihor[1], 1);
  EXPECT_EQ(maxintetiver[1], 0);
  EXPECT_EQ(maxetipag[1], 8);
  EXPECT_EQ(maxpagcad[1], 1);
  EXPECT_EQ(avtpagimp[1], "\\027E");
  EXPECT_EQ(aprpagimp[1], "\\012");
  EXPECT_EQ(avtpage[1], std::string("\x1b"
                                    "E"));
  EXPECT_EQ(aprpage[1], std::string("\f"));
}

TEST_F(Formats, SeventeenLinesAtMost) {
  load(lines(17));
  EXPECT_EQ(MAXFORMAT, 17);
  EXPECT_EQ(libelle[17].substr(0, 9), "Format 17");
  load(lines(20));
  EXPECT_EQ(MAXFORMAT, 17);
  // With 16 loaded, a 17th can be appended.
  load(lines(16));
  // Sixteen is the largest table that still takes a new format. The numbers of slot 0 were not
  // set, which is why the added line is a zero_line.
  ASSERT_EQ(MAXFORMAT, 16);
  libelle[0] = "Nouveau";
  EXPECT_EQ(write_formats(answer("O")), FormatsSave::written);
  EXPECT_EQ(read("formats.txt"), lines(16) + zero_line("Nouveau"));
}

// A rewrite reads the file again before it writes: a table loaded while the file was
// shorter cannot cut the lines that came since.
TEST_F(Formats, LinesBeyondSeventeenAreNeverLostByARewrite) {
  load(lines(20));
  MAXFORMAT = 16;  // as if loaded before another program filled the file
  // The table claims 16 formats, one below the limit, but the 20 lines found in the file decide.
  // The refusal comes even for "n", because rewriting 17 of them would lose three.
  EXPECT_EQ(write_formats(answer("n")), FormatsSave::refused);
  EXPECT_EQ(read("formats.txt"), lines(20));
}

// The last line is unpadded and ends in a bare line feed, so even a rewrite that kept every format
// would change the bytes and be noticed.
TEST_F(Formats, FullTableIsRefusedWithoutTouchingTheFile) {
  std::string text = lines(17) + "hand written;1;2;3;4;5;6;7;8;;;\n";
  load(text);
  int asked = 0;
  EXPECT_EQ(write_formats(answer("O", &asked)), FormatsSave::refused);
  // The refusal comes before the question: nobody is asked about a format that cannot be added.
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(read("formats.txt"), text);
  char message[100];
  // The message counts all 18 slots, the working one included, although 17 formats are the most a
  // table loads.
  std::snprintf(message, sizeof message, terminal_edition.formats_full, NSLOTS);
  EXPECT_STREQ(message, "Maximum de 18 formats depasse. Format non insere...");
  std::snprintf(message, sizeof message, windowed_edition.formats_full, NSLOTS);
  EXPECT_STREQ(message, "Maximum de 18 formats d\x82pass\x82. Format non ins\x82r\x82...");
}

// Loading keeps more of a name than writing does: all 33 characters are in memory, 30 reach the
// file. After one rewrite and reload the last three are gone for good, while the numbers come back
// the same.
TEST_F(Formats, LongNameUnpaddedNumbersRewrittenThenReloaded) {
  std::string name33 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456";
  load(name33 + ";3;35;8;2;1;0;8;1;;;\n");
  EXPECT_EQ(libelle[1], name33);
  EXPECT_EQ(write_formats(answer("N")), FormatsSave::written);
  EXPECT_EQ(read("formats.txt"),
            name33.substr(0, 30) + ";   3;  35;   8;   2;   1;   0;   8;   1;;;\r\n");
  load(read("formats.txt"));
  EXPECT_EQ(libelle[1], name33.substr(0, 30));
  EXPECT_EQ(maxcareti[1], 35);
}

// A store of a name takes 34 characters; the other six of these 40 are dropped.
TEST_F(Formats, NameKeepsThirtyFourCharacters) {
  load(std::string(40, 'x') + ";1;1;1;1;1;1;1;1;;;\n");
  EXPECT_EQ(libelle[1], std::string(34, 'x'));
}

// Blanks in front belong to the name and must survive the padding on its right: 13 characters and
// 17 blanks make 30, then the separator. The empty answer counts as a no.
TEST_F(Formats, LeadingBlanksOfANameAreKept) {
  load("  Deux blancs;1;2;3;4;5;6;7;8;;;\n");
  EXPECT_EQ(libelle[1], "  Deux blancs");
  write_formats(answer(""));
  EXPECT_EQ(read("formats.txt").substr(0, 31), "  Deux blancs                 ;");
}

// Blanks and a sign may come first, reading stops at the first character that is no digit, and a
// column without a number gives 0: "12ab" is 12, "x9" and the empty column are 0.
TEST_F(Formats, NumberColumnsReadAsAtol) {
  load("n;  -3;12ab;;+4; 7 ;x9;0;-0;;;\n");
  EXPECT_EQ(etilar[1], -3);
  EXPECT_EQ(maxcareti[1], 12);
  EXPECT_EQ(maxligeti[1], 0);
  EXPECT_EQ(marge[1], 4);
  EXPECT_EQ(maxintetihor[1], 7);
  EXPECT_EQ(maxintetiver[1], 0);
  write_formats(answer("N"));
  // Only the values are kept, not their spelling, so "12ab" goes back to the file as "  12".
  EXPECT_EQ(read("formats.txt").substr(31, 15), "  -3;  12;   0;");
}

// An empty column has an empty spelling but no byte string at all, so code that sends avtpage or
// aprpage has to test for a value first.
TEST_F(Formats, EmptyPageStringsGiveNoStringAndAreWrittenAsTwoSeparators) {
  load("n;1;2;3;4;5;6;7;8;;;\n");
  EXPECT_EQ(avtpagimp[1], "");
  EXPECT_FALSE(avtpage[1].has_value());
  EXPECT_FALSE(aprpage[1].has_value());
  write_formats(answer("N"));
  std::string text = read("formats.txt");
  // The first of the three separators closes the eighth number, the other two close the empty page
  // strings.
  EXPECT_EQ(text.substr(text.size() - 5), ";;;\r\n");
}

TEST_F(Formats, MissingSeparatorsReportedOncePerSearchOnTheScreen) {
  auto [out, err] = load(lines(1) + "a;1;2;\n\n");
  std::string expected;
  for (int k = 0; k < 8; ++k) expected += "Erreur fichier format ligne 2";
  for (int k = 0; k < 11; ++k) expected += "Erreur fichier format ligne 3";
  EXPECT_EQ(out, expected);
  EXPECT_EQ(err, "");
  EXPECT_EQ(MAXFORMAT, 3);  // the malformed lines keep their slots
  EXPECT_EQ(libelle[2], "a");
  EXPECT_EQ(etilar[2], 1);
  EXPECT_EQ(maxcareti[2], 2);
  EXPECT_EQ(maxligeti[2], 0);  // the rest of the line, as far as it goes: nothing
  EXPECT_EQ(libelle[3], "");
}

// The second file fills the same slot with far less, so whatever its line does not supply must be
// cleared. The 9 is still taken, though no separator follows it.
TEST_F(Formats, MalformedLineKeepsNothingOfAnEarlierLoad) {
  load("a;1;2;3;4;5;6;7;8;\\027;\\012;\n");
  load("b;9\n");
  EXPECT_EQ(libelle[1], "b");
  EXPECT_EQ(etilar[1], 9);
  EXPECT_EQ(maxcareti[1], 0);
  EXPECT_EQ(maxpagcad[1], 0);
  EXPECT_EQ(avtpagimp[1], "");
  EXPECT_FALSE(aprpage[1].has_value());
}

TEST_F(Formats, WindowedReportsOnStandardErrorWithTheSearchNumbers) {
  use(windowed_edition);
  format_name = path("formats.txt");
  auto [out, err] = load("a;1;2;\n\n");
  std::string expected;
  // Each search reports its own number. The first line has the separators of the name and of two
  // numbers, so 480, 483 and 487 are missing from its list; the empty second line reports all
  // eleven.
  for (int code : {491, 495, 499, 503, 507, 511, 515, 520})
    expected += "tavu: Erreur dans le fichier format " + std::to_string(code);
  for (int code : {480, 483, 487, 491, 495, 499, 503, 507, 511, 515, 520})
    expected += "tavu: Erreur dans le fichier format " + std::to_string(code);
  EXPECT_EQ(err, expected);
  EXPECT_EQ(out, "");
}

TEST_F(Formats, OverlongLineIsReadAsTheNextLineToo) {
  std::string name(260, 'n');
  auto [out, err] = load(name + ";1;2;3;4;5;6;7;8;;;\n");
  EXPECT_EQ(MAXFORMAT, 2);  // 254 characters, then the rest
  EXPECT_EQ(libelle[1], std::string(34, 'n'));
  EXPECT_EQ(libelle[2], std::string(6, 'n'));
  EXPECT_EQ(etilar[2], 1);
  // Each report holds one capital E, so the count is the number of reports: eleven for the first
  // piece, which has no separator, and none for the second, which has them all.
  EXPECT_EQ(std::count(out.begin(), out.end(), 'E'), 11);
  use(windowed_edition);
  format_name = path("formats.txt");
  load(std::string(290, 'n') + ";1;2;3;4;5;6;7;8;;;\n");
  EXPECT_EQ(MAXFORMAT, 2);  // 299 characters, then the rest: "5;6;7;8;;;"
  EXPECT_EQ(libelle[2], "5");
  EXPECT_EQ(etilar[2], 6);
  EXPECT_EQ(maxcareti[2], 7);
}

// A no still rewrites the file, which puts hand-made lines into the writer's layout; only slot 0
// is left out. The loop does not load again, so each rewrite after the first must also reproduce
// its own output.
TEST_F(Formats, AnswerOtherThanYesLeavesExactlyTheLoadedFormats) {
  load(
      "A;1;2;3;4;5;6;7;8;\\027E;;\n"
      "B;1;1;1;1;1;1;1;1;;\\012;\n");
  libelle[0] = "Nouveau";
  // A blank before the O makes the answer a no, since the blank is then its first character.
  for (const char* no : {"", "N", "n", "x", " O"}) {
    EXPECT_EQ(write_formats(answer(no)), FormatsSave::written);
    EXPECT_EQ(read("formats.txt"),
              line_of("A", 0, "\\027E").replace(31, 39, "   1;   2;   3;   4;   5;   6;   7;   8") +
                  line_of("B", 0, "", "\\012")
                      .replace(31, 39, "   1;   1;   1;   1;   1;   1;   1;   1"));
  }
}

// The first letter decides, in either case, so "oui" counts as a yes.
TEST_F(Formats, YesAppendsTheWorkingSlotLast) {
  load(lines(2));
  for (const char* yes : {"O", "o", "oui"}) {
    // Loading again puts the file back to two lines; without it the format added by the last
    // answer would still be there.
    load(lines(2));
    libelle[0] = "Creation d'un nouveau format";
    etilar[0] = 0;
    maxcareti[0] = 1;
    maxligeti[0] = 2;
    marge[0] = 3;
    maxintetihor[0] = 4;
    maxintetiver[0] = 5;
    maxetipag[0] = 6;
    maxpagcad[0] = 7;
    set_page_strings(0, "\\027E", "\\012");
    int asked = 0;
    EXPECT_EQ(write_formats(answer(yes, &asked)), FormatsSave::written);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(read("formats.txt"),
              lines(2) + line_of("Creation d'un nouveau format", 0, "\\027E", "\\012")
                             .replace(31, 39, "   0;   1;   2;   3;   4;   5;   6;   7"));
  }
  // The stream is open again on the new file, for the next Formats step.
  ASSERT_TRUE(pformat);
  read_formats();
  EXPECT_EQ(MAXFORMAT, 3);
  // The padding written to the file is read back as part of the name: 28 characters have become
  // 30.
  EXPECT_EQ(libelle[3], "Creation d'un nouveau format  ");
}

// Neither the failed opening nor the empty table prevents a rewrite, which starts a file holding
// the new format alone. An empty name is written as 30 blanks.
TEST_F(Formats, MissingFileIsCreatedByAYes) {
  EXPECT_FALSE(open_formats());
  EXPECT_EQ(read_formats(), 0);
  libelle[0] = "";
  EXPECT_EQ(write_formats(answer("o")), FormatsSave::written);
  EXPECT_EQ(read("formats.txt"), zero_line(""));
  EXPECT_TRUE(pformat);
}

// Run by root, a rewrite of a user's file leaves it theirs.
TEST_F(Formats, RewriteKeepsTheOwnerGroupAndPermissions) {
  load(lines(1));
  ::chmod(path("formats.txt").c_str(), 0640);
  // Only root may give a file away, so other users check the permissions and skip the owner and
  // group. The two numbers need no account on the machine.
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(path("formats.txt").c_str(), 4321, 4322), 0);
  }
  EXPECT_EQ(write_formats(answer("N")), FormatsSave::written);
  struct stat st;
  ASSERT_EQ(::stat(path("formats.txt").c_str(), &st), 0);
  // The mask removes the file type bits and keeps the permissions with the set-id and sticky bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  if (!root) GTEST_SKIP() << "only root can give a file to another user";
  EXPECT_EQ(st.st_uid, 4321u);
  EXPECT_EQ(st.st_gid, 4322u);
}

// The rewrite needs a new file in the folder, so it must fail when none can be made there, and it
// must do so before the question.
TEST_F(Formats, ReadOnlyFolderLeavesTheOldFileUnchanged) {
  std::string text = "hand;1;2;3;4;5;6;7;8;;;\n";  // not in the writer's layout
  load(text);
  ::chmod(dir_.c_str(), 0500);
  // Root passes this check whatever the folder's mode, and the rewrite would then succeed.
  if (::access(dir_.c_str(), W_OK) == 0) GTEST_SKIP() << "running as a user who writes anywhere";
  int asked = 0;
  EXPECT_EQ(write_formats(answer("O", &asked)), FormatsSave::failed);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(read("formats.txt"), text);
  EXPECT_TRUE(pformat);  // the Formats step still has its stream
}

// Renaming a new file over an old one needs write permission on the folder only, so the rewrite
// has to respect the file's own mode by itself. The folder stays writable here to show that.
TEST_F(Formats, ReadOnlyFileIsNotReplaced) {
  std::string text = "hand;1;2;3;4;5;6;7;8;;;\n";
  load(text);
  ::chmod(path("formats.txt").c_str(), 0444);
  if (::access(path("formats.txt").c_str(), W_OK) == 0) GTEST_SKIP() << "running as root";
  EXPECT_EQ(write_formats(answer("O")), FormatsSave::failed);
  EXPECT_EQ(read("formats.txt"), text);
}

// Makes the nth file operation of the rewrite fail, for each n from 1 to 8. The outcome is either
// the old bytes or the complete new file, never a mixture, and the folder holds one file in both
// cases.
TEST_F(Formats, EveryFailingStepLeavesTheOldFileAndNoTemporaryFile) {
  std::string text = "hand;1;2;3;4;5;6;7;8;;;\n";
  for (long nth = 1; nth <= 8; ++nth) {
    load(text);
    libelle[0] = "Nouveau";
    textfile::inject_fault(nth);
    FormatsSave got = write_formats(answer("O"));
    // Cleared before the checks, so that a fault not yet reached cannot strike the test's own
    // reading.
    textfile::clear_faults();
    // A success means the fault was not reached or did not matter, so the whole new text must be
    // there.
    if (got == FormatsSave::written) {
      EXPECT_EQ(read("formats.txt"),
                line_of("hand", 1).replace(31, 39, "   1;   2;   3;   4;   5;   6;   7;   8") +
                    zero_line("Nouveau"));
      write("formats.txt", text);
    } else {
      EXPECT_EQ(read("formats.txt"), text) << "failure at operation " << nth;
    }
    close_formats();
    EXPECT_EQ(files_in_folder(), 1u) << "failure at operation " << nth;
  }
}

// A shared formats file the user may read but not write: tavu reads it, leaves it as it
// is, and a new format kept with "O" goes to the user's own file with the formats read.
TEST_F(Formats, WindowedReadsASharedFileAndKeepsNewFormatsInTheUsersOwn) {
  use(windowed_edition);
  format_name = path("formats.txt");
  own_format_name = path("config/tavu/formats.txt");
  write("formats.txt", lines(2));
  ::chmod(path("formats.txt").c_str(), 0444);
  ::chmod(dir_.c_str(), 0777);
  // The checks run as another user because the modes set above would not stop root from writing.
  EXPECT_TRUE(testsupport::as_other_user([&] {
    ASSERT_TRUE(open_formats());
    ASSERT_EQ(read_formats(), 2);
    libelle[0] = "Nouveau";
    int asked = 0;
    // The question is asked although the file read cannot be written, since a yes has somewhere
    // else to go. A no counts as written but makes no file.
    EXPECT_EQ(write_formats(answer("N", &asked)), FormatsSave::written);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(std::filesystem::exists(own_format_name)) << "nothing to keep";
    // The test makes no config/tavu folder, so this rewrite has to create the path as well. From
    // here format_name points to the new file, and later rewrites go there.
    EXPECT_EQ(write_formats(answer("O")), FormatsSave::written);
    EXPECT_EQ(format_name, own_format_name) << "the formats file from now on";
    EXPECT_TRUE(pformat);
  }));
  EXPECT_EQ(read("formats.txt"), lines(2));
  EXPECT_EQ(read("config/tavu/formats.txt"), lines(2) + zero_line("Nouveau"));
  // The name is a global that outlives the test, so it is emptied for the next one.
  own_format_name.clear();
}

// tavuunx read the user's own formats (a file it may write): that file stays as it is,
// and a new format kept with "O" goes to formats.txt of the working folder, made with
// the formats read; "N" makes no file there.
TEST_F(Formats, TerminalKeepsNewFormatsInTheWorkingFolderWhateverFileItRead) {
  use(terminal_edition);
  format_name = path("config/tavu/formats.txt");
  // The two paths are the reverse of the windowed test: own_format_name is where new formats go,
  // whatever place that is, and format_name is the file just read.
  own_format_name = path("formats.txt");
  std::filesystem::create_directories(path("config/tavu"));
  write("config/tavu/formats.txt", lines(2));
  ASSERT_TRUE(open_formats());
  ASSERT_EQ(read_formats(), 2);
  libelle[0] = "Nouveau";
  EXPECT_EQ(write_formats(answer("N")), FormatsSave::written);
  EXPECT_FALSE(std::filesystem::exists(own_format_name)) << "nothing to keep";
  EXPECT_EQ(write_formats(answer("O")), FormatsSave::written);
  EXPECT_EQ(format_name, own_format_name) << "the formats file from now on";
  EXPECT_EQ(read("config/tavu/formats.txt"), lines(2));
  EXPECT_EQ(read("formats.txt"), lines(2) + zero_line("Nouveau"));
  close_formats();
  own_format_name.clear();
}

// The windowed texts hold single bytes such as 0x82 where the terminal texts have a plain e.
TEST_F(Formats, EditionTextsOfTheQuestionAndTheWriteError) {
  EXPECT_STREQ(terminal_edition.formats_question,
               "Format a inserer dans le fichier des formats (O/N) : ");
  EXPECT_STREQ(windowed_edition.formats_question,
               "Format \x85 ins\x82rer dans le fichier des formats (O/N) : ");
  EXPECT_STREQ(terminal_edition.formats_write_error, "Erreur ecriture fichier formats");
  // The literal is split because the c of the next word is a hexadecimal digit and would otherwise
  // be read as part of the escape.
  EXPECT_STREQ(windowed_edition.formats_write_error,
               "Erreur \x82"
               "criture fichier formats");
}

}  // namespace
