// tavuunx at a real terminal: keys typed by hand, names with accents, texts from files
// that hold control bytes, other character sets, a terminal too small, and signals.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support/terminal_session.h"
#include "tests/term/screens_support.h"

namespace {

using namespace screens;
using std::chrono::milliseconds;
using testsupport::Launch;
using testsupport::TerminalSession;

// Drives the menus through a pseudo-terminal: a test waits for a known text or cursor place, sends
// keys or signals, then checks the screen, the files in its folder or the way the process ended.
// The waits keep keys from reaching a window that is not ready, and ASSERT stops a test once later
// keys would land in the wrong place. Tests that need files start the program in a folder of their
// own.
TEST(TavuunxTerminal, EscapeThenAKeyTypedByHand) {
  {
    // Down split by a slow link moves the mark; Esc then 0 a moment apart leaves.
    TerminalSession t(TAVUUNX_PATH);
    ASSERT_TRUE(menu_at(t, FORMATS));
    t.send_paced({"\x1b", "[B"}, milliseconds(40));
    ASSERT_TRUE(menu_at(t, FICHIERS));
    t.send_paced({"\x1b", "0"}, milliseconds(150));
    ASSERT_TRUE(t.wait_for_exit());
    EXPECT_TRUE(t.exited_with(0));
  }
  // Esc then 0 leaves the new-format form; the menu comes back.
  Folder dir;
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(choose(t, FORMATS, FORMATS));
  ASSERT_TRUE(t.wait_for_text_at(8, 2, "Pas de formats dans formats.txt ..."));
  t.press("Enter");
  ASSERT_TRUE(cursor_at(t, 7, 40));
  t.send_paced({"\x1b", "0"}, milliseconds(300));
  ASSERT_TRUE(menu_at(t, FICHIERS));
  EXPECT_FALSE(dir.has("formats.txt"));
}

TEST(TavuunxTerminal, NamesWithAccentsAreTheFilesTheUserNamed) {
  Folder dir;
  dir.write("formats.txt", format_line("Une", 1, 30, 2, 0, 0, 0, 0, 0));
  // The literal is cut after \xa9 because a hex escape takes every hex digit that follows: the "e"
  // of "es" would become part of it. "\xa9tiq" below needs no cut, since "t" is not a hex digit.
  dir.write(
      "donn\xc3\xa9"
      "es.txt",
      "Marie;Place Verte 3;\r\n");
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(pick_first_format(t));
  t.press("Enter");
  ASSERT_TRUE(cursor_at(t, 6, 23));
  t.send(
      "donn\xc3\xa9"
      "es.txt");
  ASSERT_TRUE(t.wait_for_text_at(6, 23, "donn\u00e9es.txt")) << "shown as typed";
  t.press("Enter");
  ASSERT_TRUE(fill(t, 6, 63, ";")) << "the file was found: its delimiter is asked";
  ASSERT_TRUE(cursor_at(t, 7, 23));
  t.send("\xc3\xa9tiq.prn");
  ASSERT_TRUE(t.wait_for_text_at(7, 23, "\u00e9tiq.prn"));
  t.press("Enter");
  ASSERT_TRUE(choose(t, PRESENTATION, PRESENTATION));
  // Rows 5 and 6 receive field numbers 1 and 2; field 2 is "Place Verte 3", which is looked for in
  // the output file.
  ASSERT_TRUE(fill(t, 5, 2, "1"));
  ASSERT_TRUE(fill(t, 6, 2, "2"));
  ASSERT_TRUE(choose(t, EXECUTION, EXECUTION));
  ASSERT_TRUE(t.wait_for_text("1 etiquettes."));
  ASSERT_TRUE(quit(t, QUITTER));
  EXPECT_NE(dir.read("\xc3\xa9tiq.prn").find("Place Verte 3"), std::string::npos);
  // 0x82 is é in the DOS code pages 437 and 850. The output must be created under the UTF-8 name
  // typed, not under that byte.
  EXPECT_FALSE(dir.has("\x82tiq.prn"));
}

// Format names holding escape sequences, and an accented one, in a terminal without
// UTF-8: each is shown, its control bytes as "?", its letters in the terminal's set.
TEST(TavuunxTerminal, TextsFromFilesNeverDriveTheTerminal) {
  Folder dir;
  // If sent raw, the first name would hide the cursor, and the second would clear the screen and
  // ring the bell. In the third, 0x82 and 0x85 are é and à in the DOS code pages.
  dir.write("formats.txt", format_line("A\x1b[?25l", 1, 30, 2, 0, 0, 0, 0, 0) +
                               format_line("B\x1b[2J\a\x7f", 1, 30, 2, 0, 0, 0, 0, 0) +
                               format_line("Cr\x82\x85", 1, 30, 2, 0, 0, 0, 0, 0));
  Launch l = in(dir);
  // With LANG=C the accented letters cannot be sent as UTF-8, so é and à are expected as plain "e"
  // and "a".
  l.lang = "C";
  TerminalSession t(TAVUUNX_PATH, l);
  ASSERT_TRUE(choose(t, FORMATS, FORMATS));
  ASSERT_TRUE(t.wait_for_text_at(8, 4, "Cr"));
  EXPECT_EQ(t.text_at(6, 4, 7), "A?[?25l");
  // Escape, bell and DEL each become one "?", while the printable "[2J" stays: B ? [ 2 J ? ?, then
  // a space.
  EXPECT_EQ(t.text_at(7, 4, 8), "B?[2J?? ");
  EXPECT_EQ(t.text_at(8, 4, 5), "Crea ");
  EXPECT_EQ(t.bells(), 0);
  EXPECT_EQ(t.row(1), "!+++++++++++++++++++++\"") << "the menu was not cleared";
  EXPECT_TRUE(t.cursor_visible());
  const std::string& o = t.output();
  // The raw output is searched as well as the screen, since a sequence that did get through could
  // be hidden by later drawing.
  EXPECT_EQ(o.find("A\x1b"), std::string::npos);
  EXPECT_EQ(o.find("B\x1b"), std::string::npos);
  // Without the cast, a platform where char is signed would see bytes from 0x80 up as negative,
  // and they would pass the comparison.
  for (char c : o) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "a byte of no ASCII";
  t.press("F10");
  ASSERT_TRUE(quit(t, FICHIERS));
}

TEST(TavuunxTerminal, TerminalTooSmallIsRefusedAtStart) {
  struct Size {
    int rows, cols;
  };
  // The last two sizes are each short by a single row or column, so both limits are tested apart;
  // 80 x 24, accepted below, makes them exact.
  for (Size s : {Size{20, 60}, Size{23, 80}, Size{24, 79}}) {
    SCOPED_TRACE(std::to_string(s.cols) + " x " + std::to_string(s.rows));
    Launch l;
    l.rows = s.rows;
    l.cols = s.cols;
    TerminalSession t(TAVUUNX_PATH, l);
    ASSERT_TRUE(t.wait_for_exit());
    EXPECT_TRUE(t.exited_with(1));
    EXPECT_TRUE(t.termios_unchanged());
    // rfind with position 0 matches only at the start of the row, so this is a prefix test.
    EXPECT_EQ(t.row(1).rfind("tavuunx: terminal trop petit", 0), 0u) << t.screen_dump();
  }
  {
    Launch l;
    l.rows = 24;
    TerminalSession t(TAVUUNX_PATH, l);
    ASSERT_TRUE(menu_at(t, FORMATS)) << "80 x 24 is enough";
  }
  // A batch run draws no screen: any terminal will do.
  Folder dir;
  // With no data file named, ligne01 holds the text to print itself, not a field number.
  dir.write("ecran.ini",
            "[format]\nlibelle=x\nnbre_en_largeur=1\nnbre_caracteres=10\nnbre_lignes=1\n"
            "[fichiers]\ndonnees=\ndelimiteur=\netiquettes=out.prn\n"
            "[presentation]\nligne01=Bonjour\n[execution]\nnombre=2\n");
  Launch l = in(dir, {"-l", "ecran.ini"});
  l.rows = 20;
  l.cols = 60;
  TerminalSession t(TAVUUNX_PATH, l);
  ASSERT_TRUE(t.wait_for_exit());
  EXPECT_TRUE(t.exited_with(0)) << t.screen_dump();
  EXPECT_NE(dir.read("out.prn").find("Bonjour"), std::string::npos);
}

TEST(TavuunxTerminal, EveryEndingSignalGivesTheTerminalBack) {
  // The default action of each of these signals is to end the process, which would leave the
  // terminal in raw mode if the program did not restore it first.
  for (int sig : {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGRTMIN + 1}) {
    SCOPED_TRACE(strsignal(sig));
    TerminalSession t(TAVUUNX_PATH);
    ASSERT_TRUE(menu_at(t, FORMATS));
    // Raw mode must be seen before the signal goes out; otherwise the last check could pass with
    // nothing to restore.
    ASSERT_TRUE(t.wait_until([&] { return !t.termios_unchanged(); }, "raw mode"));
    t.signal(sig);
    ASSERT_TRUE(t.wait_for_exit());
    // The process must die by the signal itself, not exit with a status, so that its parent learns
    // the true cause.
    EXPECT_TRUE(t.killed_by(sig));
    EXPECT_TRUE(t.termios_unchanged());
  }
}

TEST(TavuunxTerminal, WriteSignalsAreIgnored) {
  TerminalSession t(TAVUUNX_PATH);
  ASSERT_TRUE(menu_at(t, FORMATS));
  // By default both signals kill the process. When they are ignored, the write itself fails with
  // EPIPE or EFBIG, which the program can report.
  t.signal(SIGPIPE);
  t.signal(SIGXFSZ);
  t.press("Down");
  ASSERT_TRUE(menu_at(t, FICHIERS)) << "still running";
  ASSERT_TRUE(quit(t, FICHIERS));
  EXPECT_TRUE(t.termios_unchanged());
}

// Past the file size limit the write fails and says so, instead of the program dying.
TEST(TavuunxTerminal, OutputPastTheFileSizeLimitIsAFailedOutput) {
  Folder dir;
  dir.write("ecran.ini",
            "[format]\nlibelle=x\nnbre_en_largeur=1\nnbre_caracteres=40\nnbre_lignes=1\n"
            "[fichiers]\ndonnees=\ndelimiteur=\netiquettes=out.prn\n"
            "[presentation]\nligne01=Une ligne assez longue pour remplir un bloc\n"
            "[execution]\nnombre=500\n");
  // The word after the script becomes $0, here the program's path. The limit survives exec, and
  // exec puts the program in the shell's place, so the status checked is its own. 500 labels of 40
  // characters make about 20000 bytes, far past a limit of one block.
  TerminalSession t("/bin/bash",
                    in(dir, {"-c", "ulimit -f 1; exec \"$0\" -l ecran.ini", TAVUUNX_PATH}));
  ASSERT_TRUE(t.wait_for_exit());
  EXPECT_TRUE(t.exited_with(1)) << t.screen_dump();
  EXPECT_TRUE(t.wait_for_text("Erreur sortie ...:"));
  // This is the system's own text for EFBIG, so the cause of the failure reaches the user.
  EXPECT_TRUE(t.wait_for_text("File too large"));
}

}  // namespace
