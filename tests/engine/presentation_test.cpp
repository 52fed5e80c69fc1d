// What the entries of a presentation line name, with and without a header record: field
// numbers, header names, and the names the header lacks.
#include "engine/records/presentation.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/charsets/encoding.h"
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

// Names are compared in the data's encoding, whatever the printer takes (here a code page
// that has no Greek nor Cyrillic letter, or one with no accent at all), with the case of
// every Latin, Greek and Cyrillic letter folded. With octets, a header that reads as UTF-8
// is UTF-8; one that does not is bytes, of which only ASCII letters fold.
TEST_F(PresentationTest, NamesAreComparedInTheDataEncodingWhateverTheCase) {
  struct Case {
    const char* codage;
    const char* header;
    const char* entry;
    int field;
  } cases[] = {
      {"utf8", "Prénom;Nom;Ville", "PRÉNOM", 1},
      {"utf8:cp850", "Prénom;Nom;Ville", " prénom ", 1},
      {"utf8:latin1", "Prénom;Nom;Ville", "PrÉnom", 1},
      {"utf8:cp1252", "Prénom;Nom;Ville", "VILLE", 3},
      {"utf8:cp850", "Prénom;Nom;Ville", "Prenom", 0},
      {"utf8:ascii", " Prénom ;Nom", "prénom", 1},
      {"utf8:cp850", "Όνομα;Οδός;Πόλη", "ΌΝΟΜΑ", 1},
      {"utf8:cp850", "Όνομα;Οδός;Πόλη", "ΟΔΌΣ", 2},
      {"utf8:latin1", "Имя;Фамилия;Город", "ИМЯ", 1},
      {"utf8:latin1", "Имя;Фамилия;Город", "фамилия", 2},
      {"utf8:cp1252", "Łódź;Straße;Œuvre", "ŁÓDŹ", 1},
      {"utf8:cp1252", "Łódź;Straße;Œuvre", "STRAẞE", 2},
      {"utf8:cp1252", "Łódź;Straße;Œuvre", "œUVRE", 3},
      {"latin1", "Pr\xe9nom;Nom;Ville", "PR\xc9NOM", 1},
      {"latin1:utf8", "Pr\xe9nom;Nom;Ville", "pr\xe9nom", 1},
      {"octets", "Prénom;Nom;Ville", "PRÉNOM", 1},
      {"octets", "Pr\xe9nom;Nom;Ville", "PR\xe9NOM", 1},
      {"octets", "Pr\xe9nom;Nom;Ville", "PR\xc9NOM", 0},
      {"octets", "Pr\xe9nom;Nom;Ville", "Prénom", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.codage) + " " + c.header + " " + c.entry);
    std::string why;
    ASSERT_TRUE(set_codage(c.codage, why)) << why;
    ASSERT_TRUE(with_header(c.header));
    EXPECT_EQ(entry_field(c.entry), c.field);
    EXPECT_EQ(unknown_entry(std::string("2+") + c.entry),
              c.field ? std::nullopt : std::optional<std::string>(c.entry));
  }
}

// Fixed records are cut by bytes; their header's names too are compared as the data
// writes them, here in Greek for a printer that has none.
TEST_F(PresentationTest, AFixedRecordHeaderNamesItsFieldsInTheDataEncoding) {
  std::string why;
  ASSERT_TRUE(set_codage("utf8:cp850", why)) << why;
  ASSERT_EQ(open_input(write("data.dat", "Όνομα Πόλη\nZoé       Metz    \n"),
                       write("format.def", "11;8;1;\n")),
            InputKind::fixed);
  job_options.entete = true;
  ASSERT_TRUE(load_header());
  EXPECT_EQ(entry_field("ΌΝΟΜΑ"), 1);
  EXPECT_EQ(entry_field(" πόλη"), 2);
  EXPECT_EQ(unknown_entry("Ονομα"), "Ονομα") << "no accent is no accent";
}

TEST_F(PresentationTest, WithoutAHeaderEveryEntryIsANumber) {
  ASSERT_EQ(open_input(write("data.txt", "Nom;1er contact\n"), std::nullopt), InputKind::delimited);
  delimiteur = ";";
  EXPECT_FALSE(load_header()) << "the header option is off";
  EXPECT_EQ(entry_field("1er contact"), 1);
  EXPECT_EQ(entry_field("Nom"), 0);
  EXPECT_EQ(unknown_entry("Nom+1er contact"), std::nullopt);
}

class FieldListTest : public EngineTest {
 protected:
  // Opens data as the job's delimited data file, fields separated by ";".
  void open(const std::string& data) {
    ASSERT_EQ(open_input(write("data.txt", data), std::nullopt), InputKind::delimited);
    delimiteur = ";";
  }
};

// With a header the list gives its names as written (not folded), empty ones in place.
TEST_F(FieldListTest, AHeaderGivesItsNamesAsWritten) {
  open("Prénom; Nom ;;Ville;\nZoé;Lefèvre;x;Genève;\n");
  job_options.entete = true;
  ASSERT_TRUE(load_header());
  EXPECT_EQ(field_list(), (std::vector<std::string>{"Prénom", "Nom", "", "Ville"}));
  EXPECT_EQ(first_record_fields(), (std::vector<std::string>{"Zoé", "Lefèvre", "x", "Genève"}))
      << "the first record after the header";
}

// Without a header the list gives the values of the first record, an empty field counted.
TEST_F(FieldListTest, WithoutAHeaderTheFirstRecordsValues) {
  open("Anne;;Metz;\nLuc;Rue 2;Lyon;\n");
  EXPECT_FALSE(load_header());
  EXPECT_EQ(field_list(), (std::vector<std::string>{"Anne", "", "Metz"}));
}

// A spreadsheet field may hold the delimiter in quotes: it is one field, as the run reads it.
TEST_F(FieldListTest, ASpreadsheetRecordIsSplitAsTheRunSplitsIt) {
  open("\"Dupont; fils\";7500;TOURNAI\n");
  job_options.csv = true;
  EXPECT_EQ(first_record_fields(), (std::vector<std::string>{"Dupont; fils", "7500", "TOURNAI"}));
}

// The list shows the fields the program can print, no more: a spreadsheet export's
// (with a header, or quoted) past the edition's stores, any other record's up to them.
TEST_F(FieldListTest, ASpreadsheetExportListsItsFieldsPastTheEditionsStores) {
  for (const Edition* e : {&terminal_edition, &windowed_edition}) {
    use(*e);
    std::string header, record;
    for (int k = 1; k <= 45; ++k) {
      header += "C" + std::to_string(k) + ";";
      record += std::to_string(k * 10) + ";";
    }
    open(header + "\n" + record + "\n");
    const std::vector<std::string> plain = first_record_fields();
    ASSERT_EQ(plain.size(), static_cast<std::size_t>(e->field_stores));
    EXPECT_EQ(plain.back(), "C" + std::to_string(e->field_stores));
    job_options.entete = true;
    ASSERT_TRUE(load_header());
    const std::vector<std::string> names = field_list();
    ASSERT_EQ(names.size(), 45u);
    EXPECT_EQ(names.back(), "C45");
    const std::vector<std::string> values = first_record_fields();
    ASSERT_EQ(values.size(), 45u);
    EXPECT_EQ(values.back(), "450");
    EXPECT_EQ(entry_field("c45"), 45);
  }
  // The last of the stores, as far as a record of the edition holds them.
  use(windowed_edition);
  const std::string empties(NCHAMP - 3, ';');
  open("first;" + empties + "last;past\n" + "v;" + empties + "w\n");
  job_options.csv = true;
  const std::vector<std::string> fields = first_record_fields();
  ASSERT_EQ(fields.size(), static_cast<std::size_t>(NCHAMP - 1))
      << "its field past the stores is not shown";
  EXPECT_EQ(fields.back(), "last");
  job_options.entete = true;
  const std::vector<std::string> values = first_record_fields();
  ASSERT_EQ(values.size(), static_cast<std::size_t>(NCHAMP - 1));
  EXPECT_EQ(values.back(), "w");
}

// A data file without a record to show lists nothing.
TEST_F(FieldListTest, AnEmptyFileListsNothing) {
  open("");
  EXPECT_TRUE(field_list().empty());
  job_options.entete = true;
  open("Nom;Ville;\n");
  EXPECT_TRUE(first_record_fields().empty()) << "a header alone has no first record";
}

}  // namespace
