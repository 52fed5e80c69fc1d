// Whole jobs typed through tavu's windows: what they print is what the engine prints for
// the same job in the windowed edition.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/charsets/encoding.h"
#include "engine/core/edition.h"
#include "engine/job/control.h"
#include "engine/job/formats.h"
#include "engine/job/job.h"
#include "engine/job/long_options.h"
#include "engine/records/input.h"
#include "engine/run/run.h"
#include "tests/win/tavu_dir.h"

namespace {

using tavutest::fixture;
using tavutest::lit_row;
using tavutest::menu_ready;
using tavutest::TavuDir;
using tavutest::utf8;
using testsupport::TerminalSession;

// Alt + a letter as a terminal sends it.
std::string alt(char letter) {
  return std::string("\x1b") + letter;
}

// The Formats step choosing the chooser's entry k (0 is the creation entry); the
// highlight then stands on the step after Formats.
testing::AssertionResult choose_format(TerminalSession& t, int k) {
  t.press("Enter");
  if (auto shown = t.wait_for_text(utf8("Formats pr\x82"
                                        "d\x82"
                                        "finis"));
      !shown)
    return shown;
  if (k > 0) t.press("Down", k);
  t.press("Enter");
  return t.wait_for_row(5, "\u2551 Pr\u00e9sentation       \u2551");
}

// The message place of a run with nobody at the keyboard but a known count.
class Quiet : public MessagePlace {
 public:
  explicit Quiet(int16_t count) : count_(count) {}
  void show(std::string_view) override {}
  std::optional<int16_t> ask_count() override { return count_; }
  bool interactive() const override { return true; }
  void output_failed(int) override { ADD_FAILURE() << "output failed"; }

 private:
  int16_t count_;
};

// The same job run by the engine itself, in the windowed edition, in this process.
struct EngineJob {
  std::string formats;                  // path of the formats file
  int format = 1;                       // slot chosen
  std::string input;                    // input name ("ECRAN" for screen labels)
  std::optional<std::string> layout;    // record layout file
  std::string delimiter;                // for delimited records
  std::vector<std::string> lines;       // presentation (file labels) or texts (screen)
  int attribute = -1;                   // a number with an attribute, or none
  std::string on, off;                  // its strings as typed
  std::optional<std::string> argument;  // displacement argument
  int16_t count = 0;                    // screen labels to print
  std::string output;                   // path of the output
  std::string codage = "";              // the job's encoding
  std::vector<std::string> options{};   // the job's options as command-line words

  void run() const {
    set_edition(windowed_edition);
    reset_state();
    std::string why;
    ASSERT_TRUE(set_codage(codage, why)) << why;
    for (const std::string& word : options) ASSERT_EQ(take_long_option(word), LongWord::taken);
    format_name = formats;
    ASSERT_TRUE(open_formats());
    read_formats();
    close_formats();
    FORMAT = format;
    InputKind kind = open_input(input, layout);
    if (kind == InputKind::delimited) delimiteur = delimiter;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      int k = static_cast<int>(i) + 1;
      if (input == "ECRAN") {
        champ[k].assign(lines[i]);
        place[k].assign(std::to_string(k));
      } else {
        place[k].assign(lines[i]);
      }
    }
    if (attribute >= 0) {
      attr[attribute] = '1';
      avtchamp[attribute] = char_to_spec(on);
      aprchamp[attribute] = off.empty() ? std::string() : char_to_spec(off);
    }
    outputfile = output;
    Quiet place_(count);
    execution(place_, RunSteps{argument, {}});
    reset_state();
    set_edition(terminal_edition);
  }
};

// Types text then Enter.
void enter(TerminalSession& t, const std::string& text) {
  t.send(text);
  t.press("Enter");
}

// From the menu at its start: the first format of formats.txt, a screen job printed to
// output, and the window of its texts open.
testing::AssertionResult screen_labels_of_the_first_format(TerminalSession& t,
                                                           const std::string& output) {
  if (auto ready = menu_ready(t, 1); !ready) return ready;
  if (auto chosen = choose_format(t, 1); !chosen) return chosen;
  t.send(alt('i'));
  if (auto shown = t.wait_for_text(" Fichiers "); !shown) return shown;
  t.press("Enter");  // no input name: screen labels
  enter(t, output);
  if (auto back = t.wait_for_row(6, "\u2551 Ex\u00e9cution          \u2551"); !back) return back;
  t.send(alt('p'));
  return t.wait_for_text("Texte a imprimer");
}

// The Files step of fixed records (no delimiter is asked), then the Presentation window.
testing::AssertionResult fixed_files_then_presentation(TerminalSession& t, const std::string& data,
                                                       const std::string& output) {
  t.send(alt('i'));
  if (auto shown = t.wait_for_text(" Fichiers "); !shown) return shown;
  enter(t, data);
  if (auto asked = t.wait_until(
          [&] {
            return t.cursor() == std::pair{7, 23};
          },
          "no delimiter: the output name");
      !asked)
    return asked;
  enter(t, output);
  if (auto back = t.wait_for_row(6, "\u2551 Ex\u00e9cution          \u2551"); !back) return back;
  t.send(alt('p'));
  return t.wait_for_text("Placez les champs");
}

// Files: fixe.dat, fixed records by the layout of the command line, output out;
// Presentation: fields 1, 2 and 3+4; then Execution.
testing::AssertionResult fixed_job_to_execution(TerminalSession& t, const std::string& out) {
  if (auto r = fixed_files_then_presentation(t, "fixe.dat", out); !r) return r;
  enter(t, "1");
  enter(t, "2");
  enter(t, "3+4");
  if (auto r = t.wait_for_row(6, "\u2551 Ex\u00e9cution          \u2551"); !r) return r;
  t.send(alt('e'));
  return testing::AssertionSuccess();
}

// Quits from the main menu and checks the terminal is given back as it was found.
void quit(TerminalSession& t) {
  t.send(alt('q'));
  ASSERT_TRUE(t.wait_for_exit());
  EXPECT_TRUE(t.exited_with(0));
  EXPECT_FALSE(t.altscreen());
  EXPECT_TRUE(t.cursor_visible());
  EXPECT_EQ(t.cursor(), (std::pair{1, 1})) << "where it stood before the program";
  EXPECT_EQ(t.row(1), "") << "the user's own screen";
  EXPECT_TRUE(t.termios_unchanged());
}

TEST(TavuJob, DelimitedRecordsTypedThroughTheWindowsPrintWhatTheEnginePrints) {
  TavuDir d(fixture("formats.txt"));
  d.write("adresses.txt", fixture("adresses.txt"));
  TerminalSession t(d.program(), d.launch());
  ASSERT_TRUE(menu_ready(t, 1));
  // Formats: the second format of the file.
  ASSERT_TRUE(choose_format(t, 2));
  // Files: delimited records, ";", the output.
  t.send(alt('i'));
  ASSERT_TRUE(t.wait_for_text(" Fichiers "));
  enter(t, "adresses.txt");
  ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{6, 63}; }, "the delimiter asked"));
  enter(t, ";");
  enter(t, "etiquettes.prn");
  ASSERT_TRUE(t.wait_for_row(6, "\u2551 Ex\u00e9cution          \u2551"));
  // Presentation: three lines, an attribute on field 4.
  t.send(alt('p'));
  ASSERT_TRUE(t.wait_for_text("Placez les champs"));
  enter(t, "1");
  enter(t, "2");
  t.send("3+4");
  t.press("F1");
  ASSERT_TRUE(
      t.wait_for_text(utf8(" Attributs en d\x82"
                           "cimal (Exemple : \\027) ")));
  enter(t, "4");
  enter(t, "\\027E");
  enter(t, "\\027F");
  ASSERT_TRUE(t.wait_for_row(6, "\u2551 Ex\u00e9cution          \u2551"));
  EXPECT_EQ(lit_row(t), 3);
  // Execution.
  t.send(alt('e'));
  ASSERT_TRUE(t.wait_for_text_at(10, 3, utf8("     3 \x82tiquettes.")));
  // A second run prints the same labels again, from the data file's start.
  const std::optional<std::string> first = d.read("etiquettes.prn");
  std::filesystem::remove(d.at("etiquettes.prn"));
  t.send("E");
  t.press("Enter");
  ASSERT_TRUE(t.wait_until(
      [&] {
        return d.read("etiquettes.prn") == first &&
               t.text_at(10, 3, 18) == utf8("     3 \x82tiquettes.");
      },
      "the same labels printed again"));
  quit(t);
  EXPECT_EQ(d.read("etiquettes.prn"), first);

  EngineJob job{d.at("formats.txt"),
                2,
                d.at("adresses.txt"),
                std::nullopt,
                ";",
                {"1", "2", "3+4"},
                4,
                "\\027E",
                "\\027F",
                std::nullopt,
                0,
                d.at("engine.prn")};
  job.run();
  ASSERT_TRUE(d.read("etiquettes.prn"));
  EXPECT_EQ(d.read("etiquettes.prn"), d.read("engine.prn"));
  EXPECT_NE(d.read("etiquettes.prn")->find("Marie Dubois"), std::string::npos);
}

// A spreadsheet's tab-separated export: a Tab typed at the delimiter is the delimiter,
// shown as the windows show a control character, and the run splits the records at tabs.
TEST(TavuJob, ATabTypedAtTheDelimiterSplitsATabSeparatedExport) {
  TavuDir d(fixture("formats.txt"));
  d.write("export.txt", "Dupont\tJean\nRoy\tLea\n");
  TerminalSession t(d.program(), d.launch());
  ASSERT_TRUE(menu_ready(t, 1));
  ASSERT_TRUE(choose_format(t, 1));
  t.send(alt('i'));
  ASSERT_TRUE(t.wait_for_text(" Fichiers "));
  enter(t, "export.txt");
  ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{6, 63}; }, "the delimiter asked"));
  t.press("Tab");
  ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{6, 64}; }, "the Tab typed"));
  EXPECT_EQ(t.cell_char(6, 63), U'\u25cb') << "the PC's glyph of a tab";
  t.press("Enter");
  enter(t, "etiquettes.prn");
  ASSERT_TRUE(t.wait_for_row(6, tavutest::kExecutionRow));
  t.send(alt('p'));
  ASSERT_TRUE(t.wait_for_text("Placez les champs"));
  enter(t, "2");
  enter(t, "1");
  ASSERT_TRUE(t.wait_for_row(6, tavutest::kExecutionRow));
  t.send(alt('e'));
  ASSERT_TRUE(t.wait_for_text_at(10, 3, utf8("     2 \x82tiquettes.")));
  quit(t);

  EngineJob job{
      d.at("formats.txt"), 1, d.at("export.txt"), std::nullopt, "\t", {"2", "1"}, -1, "", "",
      std::nullopt,        0, d.at("engine.prn")};
  job.run();
  ASSERT_TRUE(d.read("etiquettes.prn"));
  EXPECT_EQ(d.read("etiquettes.prn"), d.read("engine.prn"));
  EXPECT_NE(d.read("etiquettes.prn")->find("  Jean  "), std::string::npos);
  EXPECT_NE(d.read("etiquettes.prn")->find("  Dupont  "), std::string::npos);
}

// A header's names typed with accents, in any case, in a UTF-8 terminal (which the program
// holds in code page 437): looked up as the data writes them, shown back as typed, and
// printed as the engine prints the job named in the data's encoding.
TEST(TavuJob, HeaderNamesTypedWithAccentsNameTheirFields) {
  TavuDir d(fixture("formats.txt"));
  d.write("noms.txt", "Prénom;Nom;Ville\nZoé;Lefèvre;Genève\n");
  const std::vector<std::string> options{"--codage=utf8", "--entete"};
  TerminalSession t(d.program(), d.launch(options));
  ASSERT_TRUE(menu_ready(t, 1));
  ASSERT_TRUE(choose_format(t, 1));
  t.send(alt('i'));
  ASSERT_TRUE(t.wait_for_text(" Fichiers "));
  enter(t, "noms.txt");
  ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{6, 63}; }, "the delimiter asked"));
  enter(t, ";");
  enter(t, "noms.prn");
  ASSERT_TRUE(t.wait_for_row(6, tavutest::kExecutionRow));
  t.send(alt('p'));
  ASSERT_TRUE(t.wait_for_text("Placez les champs"));
  enter(t, "Prénom+Nom");
  enter(t, "PRÉNOM+Ville");
  ASSERT_TRUE(t.wait_for_row(6, tavutest::kExecutionRow));
  t.send(alt('e'));
  ASSERT_TRUE(t.wait_for_text_at(10, 3, utf8("     1 \x82tiquettes.")));
  t.send(alt('p'));
  ASSERT_TRUE(t.wait_for_text("PRÉNOM+Ville"));
  EXPECT_NE(t.screen_dump().find("Prénom+Nom"), std::string::npos) << "shown back as typed";
  t.press("Enter", 2);
  ASSERT_TRUE(t.wait_for_row(6, tavutest::kExecutionRow));
  quit(t);

  EngineJob job{d.at("formats.txt"),
                1,
                d.at("noms.txt"),
                std::nullopt,
                ";",
                {"Prénom+Nom", "PRÉNOM+Ville"},
                -1,
                "",
                "",
                std::nullopt,
                0,
                d.at("engine.prn"),
                "utf8",
                {"--entete"}};
  job.run();
  ASSERT_TRUE(d.read("noms.prn"));
  EXPECT_EQ(d.read("noms.prn"), d.read("engine.prn"));
  EXPECT_NE(d.read("noms.prn")->find("Zoé Lefèvre"), std::string::npos) << *d.read("noms.prn");
  EXPECT_NE(d.read("noms.prn")->find("Zoé Genève"), std::string::npos);
}

TEST(TavuJob, ScreenLabelsAskTheirNumberAtTheMessagePlace) {
  TavuDir d(fixture("formats.txt"));
  TerminalSession t(d.program(), d.launch());
  ASSERT_TRUE(screen_labels_of_the_first_format(t, "ecran.prn"));
  enter(t, "Salle des f\xc3\xaates");  // typed in UTF-8, kept in code page 437
  enter(t, "Grand-Place 1");
  ASSERT_TRUE(t.wait_for_row(6, "\u2551 Ex\u00e9cution          \u2551"));
  t.send(alt('e'));
  ASSERT_TRUE(t.wait_for_text_at(10, 3, "Nombres :"));
  enter(t, "0");  // no labels: asked again
  ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{10, 12}; }, "asked again"));
  EXPECT_EQ(t.text_at(10, 3, 14), "Nombres :     ");
  enter(t, "5");
  ASSERT_TRUE(t.wait_for_text_at(10, 3, utf8("     5 \x82tiquettes.")));
  quit(t);

  EngineJob job{d.at("formats.txt"),
                1,
                "ECRAN",
                std::nullopt,
                "",
                {"Salle des f\x88tes", "Grand-Place 1"},
                -1,
                "",
                "",
                std::nullopt,
                5,
                d.at("engine.prn")};
  job.run();
  ASSERT_TRUE(d.read("ecran.prn"));
  EXPECT_EQ(d.read("ecran.prn"), d.read("engine.prn"));
  EXPECT_NE(d.read("ecran.prn")->find("Salle des f\x88tes"), std::string::npos);
}

TEST(TavuJob, FixedRecordsFromTheLayoutAndDisplacementOfTheCommandLine) {
  TavuDir d(fixture("formats.txt"));
  d.write("format.def", "10;17;8;20;\r\n");
  d.write("fixe.dat", fixture("fixe.dat"));
  TerminalSession t(d.program(), d.launch({"format.def", "d=5"}));
  ASSERT_TRUE(menu_ready(t, 1));
  ASSERT_TRUE(choose_format(t, 2));
  ASSERT_TRUE(fixed_job_to_execution(t, "fixe.prn"));
  ASSERT_TRUE(t.wait_for_text_at(10, 3, utf8("     2 \x82tiquettes.")));
  quit(t);

  EngineJob job{d.at("formats.txt"),
                2,
                d.at("fixe.dat"),
                d.at("format.def"),
                "",
                {"1", "2", "3+4"},
                -1,
                "",
                "",
                "d=5",
                0,
                d.at("engine.prn")};
  job.run();
  ASSERT_TRUE(d.read("fixe.prn"));
  EXPECT_EQ(d.read("fixe.prn"), d.read("engine.prn"));
  EXPECT_NE(d.read("fixe.prn")->find("Antoine Ma"), std::string::npos);
}

// An output that is one of the job's own files (the layout of the command line, the data
// under another spelling) is refused at the message place before it is opened.
TEST(TavuJob, OutputThatIsAJobFileIsRefusedAndNothingIsEmptied) {
  TavuDir d(fixture("formats.txt"));
  d.write("format.def", "10;17;8;20;\r\n");
  d.write("fixe.dat", fixture("fixe.dat"));
  TerminalSession t(d.program(), d.launch({"format.def"}));
  ASSERT_TRUE(menu_ready(t, 1));
  ASSERT_TRUE(choose_format(t, 2));
  for (const char* out : {"format.def", "./fixe.dat"}) {
    SCOPED_TRACE(out);
    ASSERT_TRUE(fixed_job_to_execution(t, out));
    ASSERT_TRUE(t.wait_for_text_at(10, 3,
                                   utf8("Sortie = entr\x82"
                                        "e ...")));
  }
  quit(t);
  EXPECT_EQ(d.read("format.def"), "10;17;8;20;\r\n");
  EXPECT_EQ(d.read("fixe.dat"), fixture("fixe.dat"));
}

// The job's options stand before the layout file and the displacement: the header of fixed
// records, read after the displacement, names the fields at the Presentation step, where a
// name it lacks is refused and the line asked again.
TEST(TavuJob, OptionsBeforeThePositionalArgumentsReachThePresentationAndTheRun) {
  TavuDir d(fixture("formats.txt"));
  d.write("format.def", "6;5;1;\r\n");
  d.write("noms.dat", "#####Nom   Ville\nAnne  Metz \nLuc   Lyon \n");
  const std::vector<std::string> options{"--entete", "--copies=2", "--debut=2"};
  std::vector<std::string> args = options;
  args.insert(args.end(), {"format.def", "d=5"});
  TerminalSession t(d.program(), d.launch(args));
  ASSERT_TRUE(menu_ready(t, 1));
  ASSERT_TRUE(choose_format(t, 2));
  ASSERT_TRUE(fixed_files_then_presentation(t, "noms.dat", "noms.prn"));
  enter(t, "Pays");
  ASSERT_TRUE(t.wait_for_text("Champ absent de l'entete : Pays"));
  t.press("Enter");
  ASSERT_TRUE(t.wait_until([&] { return t.screen_dump().find("Pays") == std::string::npos; },
                           "the refused entry gone"));
  enter(t, "ville+NOM");
  enter(t, "");
  enter(t, "");
  ASSERT_TRUE(t.wait_for_row(6, "\u2551 Ex\u00e9cution          \u2551"));
  t.send(alt('e'));
  ASSERT_TRUE(t.wait_for_text_at(10, 3, utf8("     4 \x82tiquettes.")));
  quit(t);

  EngineJob job{d.at("formats.txt"),
                2,
                d.at("noms.dat"),
                d.at("format.def"),
                "",
                {"ville+NOM"},
                -1,
                "",
                "",
                "d=5",
                0,
                d.at("engine.prn"),
                "",
                options};
  job.run();
  ASSERT_TRUE(d.read("noms.prn"));
  EXPECT_EQ(d.read("noms.prn"), d.read("engine.prn"));
  EXPECT_NE(d.read("noms.prn")->find("Metz Anne"), std::string::npos);
  EXPECT_EQ(d.read("noms.prn")->find("Ville"), std::string::npos) << "the header is no label";
}

}  // namespace

namespace {

// With an encoding, the texts typed in the window are kept in the data's encoding: saved
// that way, shown back as typed, and laid out and printed in the printer's.
TEST(TavuJob, ScreenLabelsOfAJobWithAnEncoding) {
  TavuDir d(fixture("formats.txt"));
  TerminalSession t(d.program(), d.launch({"--codage=latin1:utf8"}));
  ASSERT_TRUE(screen_labels_of_the_first_format(t, "ecran.prn"));
  enter(t, "Salle des f\xc3\xaates");
  enter(t, "");
  ASSERT_TRUE(t.wait_for_row(6, "\u2551 Ex\u00e9cution          \u2551"));
  t.send(alt('p'));
  ASSERT_TRUE(t.wait_for_text("Salle des f\xc3\xaates")) << "shown back as typed";
  t.press("Enter");
  t.press("Enter");
  ASSERT_TRUE(t.wait_for_row(6, "\u2551 Ex\u00e9cution          \u2551"));
  t.send(alt('e'));
  ASSERT_TRUE(t.wait_for_text_at(10, 3, "Nombres :"));
  enter(t, "2");
  ASSERT_TRUE(t.wait_for_text_at(10, 3, utf8("     2 \x82tiquettes.")));
  quit(t);

  // The engine's run of the same job, from the text in Latin-1.
  EngineJob job{d.at("formats.txt"),
                1,
                "ECRAN",
                std::nullopt,
                "",
                {"Salle des f\xeates", ""},
                -1,
                "",
                "",
                std::nullopt,
                2,
                d.at("engine.prn"),
                "latin1:utf8"};
  job.run();
  ASSERT_TRUE(d.read("ecran.prn"));
  EXPECT_EQ(d.read("ecran.prn"), d.read("engine.prn"));
  EXPECT_NE(d.read("ecran.prn")->find("Salle des f\xc3\xaates"), std::string::npos);
}

TEST(TavuStart, AnEncodingThatCannotBeUsedIsRefusedBeforeAnythingIsDrawn) {
  TavuDir d;
  const std::string command = "cd '" + d.dir.string() +
                              "' && ./tavu --codage=klingon format.def >sortie 2>erreurs; "
                              "echo $? >statut";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(d.read("statut"), "1\n");
  EXPECT_EQ(d.read("erreurs"), "tavu: Codage inconnu : klingon\n");
  EXPECT_EQ(d.read("sortie"), "");
}

}  // namespace
