// The job's options as the settings file and the command line give them: the values each
// takes, the refusals, which source holds, and the lines that save them.
#include "engine/job/options.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>

#include "engine/job/long_options.h"
#include "engine_fixture.h"

namespace {

using OptionsTest = EngineTest;

// One setting and the answer expected to it. The answer is compared whole, so a changed word in a
// refusal fails the test.
struct ValueCase {
  const char* key;
  const char* value;
  const char* refusal;  // empty when accepted
};

// Blanks around a number are accepted, letters after it are not. A refusal quotes the value as
// given, so an empty one leaves two spaces before the parenthesis.
TEST_F(OptionsTest, ValuesTakenAndRefused) {
  const ValueCase cases[] = {
      {"debut", "7", ""},
      {"debut", " 12 ", ""},
      {"copies", "32767", ""},
      {"compacter", "1", ""},
      {"csv", "0", ""},
      {"entete", "1", ""},
      {"debut", "0", "Option debut refusee : 0 (un nombre de 1 a 32767 attendu)"},
      {"copies", "32768", "Option copies refusee : 32768 (un nombre de 1 a 32767 attendu)"},
      {"copies", "-2", "Option copies refusee : -2 (un nombre de 1 a 32767 attendu)"},
      {"copies", "2x", "Option copies refusee : 2x (un nombre de 1 a 32767 attendu)"},
      {"debut", "", "Option debut refusee :  (un nombre de 1 a 32767 attendu)"},
      {"csv", "oui", "Option csv refusee : oui (0 ou 1 attendu)"},
      {"entete", "2", "Option entete refusee : 2 (0 ou 1 attendu)"},
      {"pages", "2", "Option inconnue : pages"},
  };
  for (const ValueCase& c : cases) {
    // Each row starts from a new job, so that what one row set cannot bear on the next.
    reset_state();
    EXPECT_EQ(set_job_option(c.key, c.value, OptionSource::settings), c.refusal)
        << c.key << "=" << c.value;
  }
  // The table looks at the answers only; here the values must also have reached job_options, " 12
  // " as the number 12.
  reset_state();
  ASSERT_EQ(set_job_option("debut", " 12 ", OptionSource::settings), "");
  ASSERT_EQ(set_job_option("copies", "3", OptionSource::settings), "");
  ASSERT_EQ(set_job_option("csv", "1", OptionSource::settings), "");
  EXPECT_EQ(job_options.debut, 12);
  EXPECT_EQ(job_options.copies, 3);
  EXPECT_TRUE(job_options.csv);
  EXPECT_FALSE(job_options.compacter);
  // With debut, copies and csv set the layout is not plain; a reset brings it back.
  EXPECT_FALSE(plain_layout());
  reset_state();
  EXPECT_TRUE(plain_layout());
  EXPECT_EQ(job_options.copies, 1);
}

// The words run without a reset between them, so --copies=0 and --copies=x are refused although
// --copies=3 already holds. A known name with a bad, missing or unwanted value is refused, an
// unlisted name after the dashes is unknown, and a word without two leading dashes is other.
TEST_F(OptionsTest, CommandLineWords) {
  struct Word {
    const char* word;
    LongWord taken;
  } words[] = {
      {"--copies=3", LongWord::taken},   {"--csv", LongWord::taken},
      {"--entete", LongWord::taken},     {"--debut", LongWord::refused},
      {"--copies=0", LongWord::refused}, {"--csv=1", LongWord::refused},
      {"--copies=x", LongWord::refused}, {"-l", LongWord::other},
      {"copies=3", LongWord::other},     {"--copiesx=3", LongWord::unknown},
  };
  for (const Word& w : words) EXPECT_EQ(take_long_option(w.word), w.taken) << w.word;
  // A repeated option is still reported as taken, though its value is dropped: copies stays at 3.
  EXPECT_EQ(take_long_option("--copies=5"), LongWord::taken);
  EXPECT_EQ(job_options.copies, 3) << "the leftmost counts, as for -f and -l";
  EXPECT_TRUE(job_options.csv);
  EXPECT_TRUE(job_options.entete);
  EXPECT_FALSE(job_options.compacter);
}

TEST_F(OptionsTest, TheCommandLineHoldsOverTheSettingsFile) {
  ASSERT_EQ(take_long_option("--copies=2"), LongWord::taken);
  EXPECT_EQ(set_job_option("copies", "5", OptionSource::settings), "");
  // Once the command line has given copies, the settings file's value is passed over without a
  // refusal, even one that is no number. The hold is per option: debut, not given there, is still
  // set below.
  EXPECT_EQ(set_job_option("copies", "oops", OptionSource::settings), "");
  EXPECT_EQ(set_job_option("debut", "4", OptionSource::settings), "");
  EXPECT_EQ(job_options.copies, 2);
  EXPECT_EQ(job_options.debut, 4);
  reset_state();
  EXPECT_EQ(set_job_option("copies", "5", OptionSource::settings), "");
  EXPECT_EQ(job_options.copies, 5) << "a new job forgets the command line";
}

// The lines come in a fixed order, one per option, each ended by a newline; a job at its defaults
// gives an empty text.
TEST_F(OptionsTest, SavedLinesNameOnlyWhatIsNotAtItsDefault) {
  EXPECT_EQ(option_settings_lines(), "");
  job_options = {.debut = 7, .copies = 2, .compacter = true, .csv = true, .entete = true};
  EXPECT_EQ(option_settings_lines(), "debut=7\ncopies=2\ncompacter=1\ncsv=1\nentete=1\n");
  // The members not named go back to their defaults, so debut, compacter and entete of the job
  // above leave no line.
  job_options = {.copies = 4, .csv = true};
  EXPECT_EQ(option_settings_lines(), "copies=4\ncsv=1\n");
}

// A word that names no long option is said with the one it most likely meant, if any.
TEST_F(OptionsTest, AnUnknownLongOptionNamesTheNearest) {
  // The comparison leaves out the value after the equals sign and the case of letters. A name may
  // be cut short, too long or a letter off; --d begins several names and must give debut. A word
  // with no name, or with none near it, gives null.
  const std::pair<const char*, const char*> cases[] = {
      {"--copie=3", "copies"}, {"--Copies=2", "copies"},        {"--copiesx=3", "copies"},
      {"--vers", "version"},   {"--delimiter=;", "delimiteur"}, {"--compact", "compacter"},
      {"--helpme", "help"},    {"--entetes", "entete"},         {"--d", "debut"},
      {"--zzz", nullptr},      {"--imprimante=x", nullptr},     {"--", nullptr},
      {"--=3", nullptr},
  };
  for (const auto& [word, meant] : cases) {
    const LongOption* nearest = nearest_long_option(word);
    if (!meant) {
      // The message is built only when the check fails, that is when nearest is not null, so
      // reading its name here is sound.
      EXPECT_EQ(nearest, nullptr) << word << " gave " << nearest->name;
      continue;
    }
    // An ASSERT, as the next line reads through the pointer.
    ASSERT_NE(nearest, nullptr) << word;
    EXPECT_STREQ(nearest->name, meant) << word;
  }
}

// An unknown word with a near name gets that name without the value; one with none, and a refused
// value, are sent to --help under the name the program was called by.
TEST_F(OptionsTest, RefusalLinesNameTheProgramAndTheWord) {
  EXPECT_EQ(refusal_line("tavuunx", "--copie=3", LongWord::unknown),
            "tavuunx: option inconnue : --copie=3 (voulez-vous dire --copies ?)\n");
  EXPECT_EQ(refusal_line("tavu", "--zzz", LongWord::unknown),
            "tavu: option inconnue : --zzz (voir tavu --help)\n");
  EXPECT_EQ(refusal_line("tavu", "--copies=0", LongWord::refused),
            "tavu: option refusee : --copies=0 (voir tavu --help)\n");
}

// The delimiter of the command line is one byte, as a control string gives it; the first
// one given holds, a later one is still checked.
TEST_F(OptionsTest, TheDelimiterOfTheCommandLineIsOneByte) {
  // A backslash and three digits stand for a byte in decimal: \009 is a tab and \059 a semicolon.
  // A backslash alone is itself. An empty or absent value, two characters and the zero byte are
  // refused.
  const std::pair<const char*, const char*> cases[] = {
      {"--delimiteur=;", ";"},      {"--delimiteur=\\009", "\t"},    {"--delimiteur=\\", "\\"},
      {"--delimiteur=\\059", ";"},  {"--delimiteur=", nullptr},      {"--delimiteur", nullptr},
      {"--delimiteur=ab", nullptr}, {"--delimiteur=\\000", nullptr},
  };
  for (const auto& [word, delimiter] : cases) {
    reset_state();
    EXPECT_EQ(take_long_option(word), delimiter ? LongWord::taken : LongWord::refused) << word;
    // A refused word must leave the option unset, not set to an empty text.
    EXPECT_EQ(delimiteur_option, delimiter ? std::optional<std::string>(delimiter) : std::nullopt)
        << word;
    EXPECT_EQ(delimiteur, delimiteur_option) << "the job's from the start: " << word;
  }
  reset_state();
  ASSERT_EQ(take_long_option("--delimiteur=\\009"), LongWord::taken);
  EXPECT_EQ(take_long_option("--delimiteur=,"), LongWord::taken);
  // Refused although the tab already holds: being too late does not spare a value the check.
  EXPECT_EQ(take_long_option("--delimiteur=,,"), LongWord::refused);
  EXPECT_EQ(delimiteur, std::optional<std::string>("\t")) << "the leftmost counts";
  EXPECT_EQ(typed_delimiter(""), "\t") << "an empty entry takes the command line's";
  // A typed delimiter wins over the command line's.
  EXPECT_EQ(typed_delimiter(";"), ";");
  reset_state();
  EXPECT_FALSE(delimiteur_option);
  EXPECT_EQ(typed_delimiter(""), "") << "an empty entry is no delimiter";
}

// What --help lists of the long options.
std::string long_options_text() {
  char* text = nullptr;
  std::size_t size = 0;
  // The stream writes to memory it allocates itself, and the caller frees it.
  std::FILE* out = open_memstream(&text, &size);
  print_long_options(out);
  // The pointer and the size are sure only once the stream is flushed or closed, so closing comes
  // before the copy.
  std::fclose(out);
  std::string copy(text, size);
  std::free(text);
  return copy;
}

// The whole text is compared, spacing and order included: a new or reworded option must be changed
// here too. A name too long for the column is followed by a single space.
TEST_F(OptionsTest, HelpListsTheProgramsOptionsThenTheJobsInTheirOrder) {
  EXPECT_EQ(long_options_text(),
            "  --help               affiche cette aide et s'arrete\n"
            "  --version            affiche le nom et la version du programme et s'arrete\n"
            "  --codage=DONNEES[:IMPR] codage des donnees, de l'imprimante : utf8, cp850...\n"
            "  --delimiteur=X       delimiteur des champs (\\009 pour une tabulation)\n"
            "  --ouvrir=TRAVAIL.INI ouvre aux menus le travail enregistre par -e\n"
            "  --modele=\"MARQUE REF\" le format d'une planche du commerce (Avery L7160...)\n"
            "  --modeles [TEXTE]    liste les planches dont la marque, la ref. ou le nom a TEXTE\n"
            "  --ajouter-format     avec --modele : ajoute son format a formats.txt\n"
            "  --debut=N            commence a la position N de la premiere page\n"
            "  --copies=K           imprime K fois de suite chaque etiquette\n"
            "  --compacter          omet les lignes dont tous les champs sont vides\n"
            "  --csv                lit les champs entre guillemets (exports de tableur)\n"
            "  --entete             1er enregistrement : noms des champs, non imprime\n"
            "  --cpi=N              pages : caracteres par pouce (10 ; decimales permises)\n"
            "  --lpi=N              pages : lignes par pouce (6 ; decimales permises)\n"
            "  --papier=P           pages : A4, A5, A3, Letter, Legal ou LxHmm (100x150mm)\n"
            "  --decalage=X,Y       pages : decalage en mm, a droite et vers le bas (0,0)\n"
            "  --pdf                toute sortie en PDF (-, PRN et LPTn aussi)\n");
}

// A value of the option's kind other than its default.
std::string off_default(const CountOption&) {
  // Within 1 to 32767 and not the default 1 of copies. A count whose default was 2 would save no
  // line and fail the test below.
  return "2";
}
std::string off_default(const FlagOption&) {
  // Flags take 0 or 1, so this is the other value as long as a flag is off by default.
  return "1";
}

// Whatever the table holds: each row is a key of the settings file and a long option on
// its own line of --help, and set off its default either way it is the one line saved.
TEST_F(OptionsTest, EveryRowOfTheTableIsAKeyALongOptionAndASavedLine) {
  const std::string help = long_options_text();
  for (const JobOption& o : job_option_table()) {
    SCOPED_TRACE(o.key);
    // The variant's kind picks the overload; a kind without an off_default of its own does not
    // compile.
    const std::string value =
        std::visit([](const auto& kind) { return off_default(kind); }, o.value);
    const std::string line = std::string(o.key) + "=" + value + "\n";
    reset_state();
    ASSERT_EQ(set_job_option(o.key, value, OptionSource::settings), "");
    EXPECT_EQ(option_settings_lines(), line);
    // Without this the line saved next could come from the setting above and not from the long
    // option.
    reset_state();
    // Null for an option that takes no value on the command line: copies is given as --copies=2,
    // csv as --csv alone, since --csv=1 is refused.
    const char* shown = shown_value(o);
    ASSERT_EQ(take_long_option("--" + std::string(o.key) + (shown ? "=" + value : "")),
              LongWord::taken);
    EXPECT_EQ(option_settings_lines(), line);
    const std::string left = "--" + std::string(o.key) + (shown ? std::string("=") + shown : "");
    // The newline and two spaces tie the match to the start of a line, and the space after it to
    // the end of the name. The very first line of the help has no newline before it and would not
    // be found.
    const std::size_t at = help.find("\n  " + left + " ");
    ASSERT_NE(at, std::string::npos);
    // Cuts out the line without its newlines: with at 10 and the next newline at 60, it takes 49
    // characters from 11.
    const std::string help_line = help.substr(at + 1, help.find('\n', at + 1) - at - 1);
    EXPECT_NE(help_line.find(o.help), std::string::npos) << help_line;
  }
}

}  // namespace
