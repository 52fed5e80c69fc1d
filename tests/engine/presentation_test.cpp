// What the entries of a presentation line name, with and without a header record: field
// numbers, header names, and the names the header lacks.
#include "engine/records/presentation.h"

#include <optional>
#include <string>

#include "engine/job/options.h"
#include "engine/records/input.h"
#include "engine_fixture.h"

namespace {

class PresentationTest : public EngineTest {
 protected:
  // A delimited data file whose first record is header, read as the run reads it.
  bool with_header(const std::string& header) {
    if (open_input(write("data.txt", header + "\nx;y;z;w\n"), std::nullopt) != InputKind::delimited)
      return false;
    delimiteur = ";";
    job_options.entete = true;
    return load_header();
  }
};

// A spreadsheet's columns may be named with digits first ("1er contact"): such a name is
// its field, while a number no name equals is still a number.
TEST_F(PresentationTest, AHeaderNameIsItsFieldWhateverItBeginsWith) {
  ASSERT_TRUE(with_header("Nom;1er contact;2;Ville"));
  const std::pair<const char*, int> cases[] = {
      {"Nom", 1}, {" 1ER CONTACT ", 2}, {"1er contact", 2}, {"2", 3},    {"4", 4}, {" 3 ", 3},
      {"1er", 1}, {"12 rue", 12},       {"Ville", 4},       {"Pays", 0}, {"", 0},  {"  ", 0},
  };
  for (const auto& [entry, field] : cases) EXPECT_EQ(entry_field(entry), field) << entry;
}

TEST_F(PresentationTest, OnlyANameInNoHeaderIsUnknown) {
  ASSERT_TRUE(with_header("Nom;1er contact;2;Ville"));
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"Nom+1er contact", std::nullopt},  {"1er contact +2+ 3", std::nullopt},
      {"1er rappel", std::nullopt},  // begins with a number and names none: a number
      {"1er contact+ Pays +Rue", "Pays"}, {"nom+ville", std::nullopt},
  };
  for (const auto& [line, unknown] : cases) EXPECT_EQ(unknown_entry(line), unknown) << line;
}

TEST_F(PresentationTest, WithoutAHeaderEveryEntryIsANumber) {
  ASSERT_EQ(open_input(write("data.txt", "Nom;1er contact\n"), std::nullopt), InputKind::delimited);
  delimiteur = ";";
  EXPECT_FALSE(load_header()) << "the header option is off";
  EXPECT_EQ(entry_field("1er contact"), 1);
  EXPECT_EQ(entry_field("Nom"), 0);
  EXPECT_EQ(unknown_entry("Nom+1er contact"), std::nullopt);
}

}  // namespace
