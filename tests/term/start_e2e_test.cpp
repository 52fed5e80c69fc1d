// How tavuunx starts where its screens cannot be drawn, and what --help and --version say.
#include <gtest/gtest.h>

#include <string>

#include "engine/job/long_options.h"
#include "tests/support/shell_run.h"
#include "tests/support/terminal_session.h"
#include "tests/term/screens_support.h"

namespace {

using testsupport::Ran;
using testsupport::shell_run;
using testsupport::TerminalSession;

// The path is quoted so that a space in it doesn't split the command; the words are left bare so
// that the shell still acts on them, as with the pipe in "| cat".
std::string tavuunx(const std::string& words) {
  return std::string("\"") + TAVUUNX_PATH + "\" " + words;
}

// Without -l and without a terminal (a pipe, cron), one line says why and how to run a job.
TEST(TavuunxStart, WithoutATerminalTheScreensAreRefusedInOneLine) {
  const std::string message =
      "tavuunx: les menus demandent un terminal (sans ecran : tavuunx -l <fichier BATCH>)\n";
  Ran alone = shell_run(tavuunx(""));
  EXPECT_EQ(alone.status, 1);
  EXPECT_EQ(alone.out, "") << "no screen codes";
  EXPECT_EQ(alone.err, message);
  // Only standard output goes through cat, so the message still arrives on standard error. The
  // status isn't compared here: a shell pipeline normally gives that of its last command, cat.
  Ran piped = shell_run(tavuunx("| cat"));
  EXPECT_EQ(piped.out, "") << "no screen codes down the pipe";
  EXPECT_EQ(piped.err, message);
}

TEST(TavuunxStart, ATerminalThatCannotPlaceTheCursorIsRefusedButBatchRunsGoOn) {
  for (const char* term : {"dumb", ""}) {
    SCOPED_TRACE(term);
    screens::Folder dir;
    testsupport::Launch l = screens::in(dir);
    l.term = term;
    TerminalSession t(TAVUUNX_PATH, l);
    ASSERT_TRUE(t.wait_for_exit());
    EXPECT_TRUE(t.exited_with(1));
    // A terminal session has a single output for both streams, and the terminal turns the
    // program's "\n" into "\r\n". Comparing the whole output also proves that no screen code came
    // before or after the message.
    EXPECT_EQ(t.output(), std::string("tavuunx: le terminal (TERM=") + term +
                              ") ne sait pas placer le curseur (sans ecran : tavuunx -l "
                              "<fichier BATCH>)\r\n");
    EXPECT_TRUE(t.termios_unchanged());

    dir.write("adresses.txt", "Dupont;Jean;\n");
    dir.write("job.ini",
              "[format]\nnbre_en_largeur=1\nnbre_caracteres=10\nnbre_lignes=1\n"
              "[fichiers]\ndonnees=adresses.txt\ndelimiteur=;\netiquettes=out.prn\n"
              "[presentation]\nligne01=1\n");
    // The launch keeps the TERM just refused, so only -l separates this run from the one above.
    l.args = {"-l", "job.ini"};
    TerminalSession batch(TAVUUNX_PATH, l);
    ASSERT_TRUE(batch.wait_for_exit());
    EXPECT_TRUE(batch.exited_with(0)) << batch.screen_dump();
    // Field 1, "Dupont", has 6 characters and is padded with 4 spaces to the 10 of
    // nbre_caracteres. The single line ends with "\r\n", then a form feed ends the output; "Jean"
    // is absent because ligne01 places field 1 alone.
    EXPECT_EQ(dir.read("out.prn"), "Dupont    \r\n\f");
  }
}

TEST(TavuunxStart, HelpAndVersionGoToStandardOutputWithStatus0) {
  Ran help = shell_run(tavuunx("--help"));
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_TRUE(help.out.starts_with("Usage : tavuunx ")) << help.out;
  for (const char* option : {"-f ", "-d ", "-l ", "-e ", "-i ", "-o ", "-c "})
    EXPECT_NE(help.out.find(std::string("\n  ") + option), std::string::npos) << option;
  // The names come from the program's own table, so a long option added there without a line in
  // the help fails here.
  for (const LongOption& o : long_options())
    EXPECT_NE(help.out.find(std::string("  --") + o.name), std::string::npos) << o.name;
  EXPECT_NE(help.out.find("\n  tavuunx -l travail.ini -i mars.txt -o - | lp -o raw\n"),
            std::string::npos);
  // --help wins wherever it stands, even after a job to run.
  EXPECT_EQ(shell_run(tavuunx("-l absent.ini --help")).out, help.out);

  Ran version = shell_run(tavuunx("--version"));
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "tavuunx 3.00 (tavu " TAVU_VERSION ")\n");

  // A value given to an option that takes none is refused, and the version isn't printed first.
  Ran refused = shell_run(tavuunx("--version=2"));
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "tavuunx: option refusee : --version=2 (voir tavuunx --help)\n");
}

// A word of two dashes that names no long option is said with the one meant, if any is
// near, before any screen starts or any job runs.
TEST(TavuunxStart, AnUnknownLongOptionIsRefusedBeforeAnyScreen) {
  // The expected messages carry no line end, since the terminal run shows "\r\n" and the shell run
  // "\n".
  const std::pair<const char*, const char*> cases[] = {
      {"--copie=3", "tavuunx: option inconnue : --copie=3 (voulez-vous dire --copies ?)"},
      {"--imprimante=x", "tavuunx: option inconnue : --imprimante=x (voir tavuunx --help)"},
  };
  for (const auto& [word, said] : cases) {
    SCOPED_TRACE(word);
    screens::Folder dir;
    TerminalSession t(TAVUUNX_PATH, screens::in(dir, {word}));
    ASSERT_TRUE(t.wait_for_exit());
    EXPECT_TRUE(t.exited_with(1));
    EXPECT_EQ(t.output(), std::string(said) + "\r\n") << "one line and no screen";
    EXPECT_TRUE(t.termios_unchanged());

    // The folder holds no job.ini, so a program that opened the job before checking its options
    // would have a different error to report.
    Ran batch = shell_run("cd \"" + dir.path() + "\" && " + tavuunx("-l job.ini ") + word);
    EXPECT_EQ(batch.status, 1);
    EXPECT_EQ(batch.out, "");
    EXPECT_EQ(batch.err, std::string(said) + "\n") << "no job read";
  }
}

}  // namespace
