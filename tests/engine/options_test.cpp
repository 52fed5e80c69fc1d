// The job's options as the settings file and the command line give them: the values each
// takes, the refusals, which source holds, and the lines that save them.
#include "engine/options.h"

#include "engine/long_options.h"
#include "engine_fixture.h"

namespace {

using OptionsTest = EngineTest;

struct ValueCase {
  // The refusal is compared whole, so it pins the wording, the value quoted as given and the
  // range; an empty value leaves two spaces side by side.
  const char* key;
  const char* value;
  const char* refusal;  // empty when accepted
};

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
  // Each row starts from a reset job, so a value accepted by one row cannot influence the next.
  for (const ValueCase& c : cases) {
    reset_state();
    EXPECT_EQ(set_job_option(c.key, c.value, OptionSource::settings), c.refusal)
        << c.key << "=" << c.value;
  }
  // The loop checks only the answers; this part checks what is stored. The spaces around 12 are
  // dropped, compacter keeps its default because nobody set it, and plain_layout is true again
  // once the options are reset.
  reset_state();
  ASSERT_EQ(set_job_option("debut", " 12 ", OptionSource::settings), "");
  ASSERT_EQ(set_job_option("copies", "3", OptionSource::settings), "");
  ASSERT_EQ(set_job_option("csv", "1", OptionSource::settings), "");
  EXPECT_EQ(job_options.debut, 12);
  EXPECT_EQ(job_options.copies, 3);
  EXPECT_TRUE(job_options.csv);
  EXPECT_FALSE(job_options.compacter);
  EXPECT_FALSE(plain_layout());
  reset_state();
  EXPECT_TRUE(plain_layout());
  EXPECT_EQ(job_options.copies, 1);
}

TEST_F(OptionsTest, CommandLineWords) {
  struct Word {
    const char* word;
    LongWord taken;
  } words[] = {
      {"--copies=3", LongWord::taken},   {"--csv", LongWord::taken},
      {"--entete", LongWord::taken},     {"--debut", LongWord::refused},
      {"--copies=0", LongWord::refused}, {"--csv=1", LongWord::refused},
      {"--copies=x", LongWord::refused}, {"-l", LongWord::other},
      {"copies=3", LongWord::other},     {"--copiesx=3", LongWord::other},
  };
  // The words share one job with no reset between them, so their effects add up: copies becomes 3
  // at the first word, and the later refused --copies=0 and --copies=x must leave it there. A bare
  // --debut is refused for want of a value, --csv=1 for having one.
  for (const Word& w : words) EXPECT_EQ(take_long_option(w.word), w.taken) << w.word;
  // A repeated option is still answered as taken, though its value is dropped: copies stays 3, not
  // 5.
  EXPECT_EQ(take_long_option("--copies=5"), LongWord::taken);
  EXPECT_EQ(job_options.copies, 3) << "the leftmost counts, as for -f and -l";
  EXPECT_TRUE(job_options.csv);
  EXPECT_TRUE(job_options.entete);
  EXPECT_FALSE(job_options.compacter);
}

TEST_F(OptionsTest, TheCommandLineHoldsOverTheSettingsFile) {
  ASSERT_EQ(take_long_option("--copies=2"), LongWord::taken);
  EXPECT_EQ(set_job_option("copies", "5", OptionSource::settings), "");
  // Even a malformed value gets no refusal here, because copies is already held by the command
  // line and the settings value is passed over. debut was not given there, so its settings value
  // still counts.
  EXPECT_EQ(set_job_option("copies", "oops", OptionSource::settings), "");
  EXPECT_EQ(set_job_option("debut", "4", OptionSource::settings), "");
  EXPECT_EQ(job_options.copies, 2);
  EXPECT_EQ(job_options.debut, 4);
  reset_state();
  EXPECT_EQ(set_job_option("copies", "5", OptionSource::settings), "");
  EXPECT_EQ(job_options.copies, 5) << "a new job forgets the command line";
}

TEST_F(OptionsTest, SavedLinesNameOnlyWhatIsNotAtItsDefault) {
  EXPECT_EQ(option_settings_lines(), "");
  job_options = {.debut = 7, .copies = 2, .compacter = true, .csv = true, .entete = true};
  EXPECT_EQ(option_settings_lines(), "debut=7\ncopies=2\ncompacter=1\ncsv=1\nentete=1\n");
  // Assigning a whole new value puts the members not named back to their defaults, so debut,
  // compacter and entete drop out of the saved lines.
  job_options = {.copies = 4, .csv = true};
  EXPECT_EQ(option_settings_lines(), "copies=4\ncsv=1\n");
}

TEST_F(OptionsTest, EverySettingsKeyIsALongOptionListedByHelp) {
  std::string names;
  // Walking the keys on the outside fixes the order of the names: a key without a long option
  // would be missing from the string, and one listed twice would appear twice. The equals sign
  // marks the options that take a value.
  for (std::size_t k = 0; k < job_option_count; ++k)
    for (const LongOption& o : long_options())
      if (o.name == std::string_view(job_option_keys[k]))
        names += std::string(o.name) + (o.value ? "= " : " ");
  EXPECT_EQ(names, "debut= copies= compacter csv entete ");
}

}  // namespace
