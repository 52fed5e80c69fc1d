// Spreadsheet exports printed as they come: a contacts export of a web mail service (39
// columns, its address in the last ones, quoted notes over several lines) keeps every
// field and finds every name of its header, in every printer's encoding and in both
// programs; a record too long for the record buffer is refused with its line, never cut.
#include <string>
#include <vector>

#include "engine/charsets/encoding.h"
#include "engine/job/options.h"
#include "engine/records/fast_records.h"
#include "run_support.h"

namespace runtest {
namespace {

// A contacts export: columns 1 and 2 the names, 3 to 30 short columns, 31 a note, 32 to 39
// the address; one contact, a long quoted note over two lines holding the delimiter and a
// doubled quote. sep separates the fields (a tab-separated export has no quotes).
std::string contacts(char sep) {
  const std::string d(1, sep);
  std::string header = "Given Name" + d + "Family Name";
  std::string contact = "H\xc3\xa9l\xc3\xa8ne" + d + "\xc5\x92uvray";
  for (int k = 3; k <= 30; ++k) {
    header += d + std::string(1, static_cast<char>('a' + (k - 3) % 26));
    contact += d;
  }
  const std::vector<std::string> address = {"Notes",
                                            "Address 1 - Street",
                                            "Address 1 - City",
                                            "Address 1 - PO Box",
                                            "Address 1 - Region",
                                            "Address 1 - Postal Code",
                                            "Address 1 - Country",
                                            "Address 1 - Extended",
                                            "Labels"};
  for (const std::string& name : address) header += d + name;
  const std::string note =
      sep == '\t' ? "Vue au salon, " + std::string(60, '-')
                  : "\"Vue au salon" + d + " dit \"\"oui\"\"\n" + std::string(60, '-') + "\"";
  contact += d + note + d + "12 rue de l'\xc3\x89glise" + d + "PARIS" + d + d + d + "75001" + d +
             "R\xc3\xa9union" + d + d + "\xe2\x82\xac";
  return header + "\r\n" + contact + "\r\n";
}

class RunSpreadsheet : public RunTest {
 protected:
  // The labels of the contacts export printed by edition e with the encodings named, the
  // fast way or the plain way.
  std::string labels(const Edition& e, const char* codage, char sep, bool fast) {
    fresh(e);
    std::string why;
    EXPECT_TRUE(set_codage(codage, why)) << why;
    job_options.csv = sep != '\t';
    job_options.entete = true;
    use_format({.N = 1, .C = 30, .L = 4, .R = 0, .after = "[F]"});
    delimited_job(dir, contacts(sep),
                  {"Given Name+FAMILY NAME", "address 1 - street",
                   "Address 1 - Postal Code+Address 1 - City", "Address 1 - Country+Labels"});
    delimiteur = std::string(1, sep);
    set_fast_records(fast);
    const std::string out = run();
    set_fast_records(true);
    reset_codage();
    return out;
  }
};

// A label line of 30 columns: text of that many characters, then blanks.
std::string line(const std::string& text, int characters) {
  return text + std::string(static_cast<std::size_t>(30 - characters), ' ') + "\r\n";
}

TEST_F(RunSpreadsheet, AContactsExportPrintsItsAddressInEveryEncoding) {
  struct Case {
    const char* codage;
    std::string name, street, country;
    int plain = 0;  // the letter that plain letters add to the name, two to the country
  } cases[] = {
      {"utf8", "H\xc3\xa9l\xc3\xa8ne \xc5\x92uvray", "12 rue de l'\xc3\x89glise",
       "R\xc3\xa9union \xe2\x82\xac"},
      // Code page 850 has no ligature nor euro: they are printed in plain letters.
      {"utf8:cp850", "H\x82l\x8ane OEuvray", "12 rue de l'\x90glise", "R\x82union EUR", 1},
      {"utf8:latin9", "H\xe9l\xe8ne \xbcuvray", "12 rue de l'\xc9glise", "R\xe9union \xa4"},
      {"utf8:cp1252", "H\xe9l\xe8ne \x8cuvray", "12 rue de l'\xc9glise", "R\xe9union \x80"},
  };
  for (const Edition* e : {&terminal_edition, &windowed_edition})
    for (const Case& c : cases)
      for (const char sep : {',', '\t'})
        for (const bool fast : {true, false}) {
          SCOPED_TRACE(std::string(c.codage) + (e->windowed ? ", tavu" : ", tavuunx") +
                       (sep == '\t' ? ", tabs" : ", commas") + (fast ? ", fast" : ", plain"));
          EXPECT_EQ(labels(*e, c.codage, sep, fast),
                    line(c.name, 13 + c.plain) + line(c.street, 18) + line("75001 PARIS", 11) +
                        line(c.country, 9 + 2 * c.plain) + "[F][F]");
        }
}

// Field numbers past the edition's stores name the export's fields too, and a field past
// the attribute tables takes no attribute.
TEST_F(RunSpreadsheet, FieldNumbersPastTheEditionsStoresArePrinted) {
  for (const Edition* e : {&terminal_edition, &windowed_edition}) {
    fresh(*e);
    job_options.csv = true;
    use_format({.N = 2, .C = 8, .L = 1, .H = 1, .R = 0, .after = "[F]"});
    std::string first = "a1", second = "b1";
    for (int k = 2; k <= 120; ++k) {
      first += ";" + std::string(k == 45 || k == 120 ? "a" + std::to_string(k) : "");
      second += ";" + std::string(k == 45 || k == 120 ? "b" + std::to_string(k) : "");
    }
    delimited_job(dir, first + "\n" + second + "\n", {"1+45+120+121"});
    attr[1] = e->windowed ? 1 : '1';
    avtchamp[1] = "<";
    aprchamp[1] = ">";
    EXPECT_EQ(run(), "<a1> a45 a <b1> b45 b \r\n[F][F]");
  }
}

TEST_F(RunSpreadsheet, ARecordTooLongIsRefusedWithItsLine) {
  for (const Edition* e : {&terminal_edition, &windowed_edition}) {
    const std::string limit = std::to_string(e->ligne_max);
    const std::string wait = e->windowed ? "Please wait ..." : "Please wait ...\n";
    struct Case {
      std::string data;
      bool csv;
      std::string said, out;
    } cases[] = {
        // A 100,000-byte quoted field, on the data's fourth line: the labels of the records
        // before it that went out stay, those after it are not printed.
        {"Nom;Note;Ville\nBob;x;Toul\nAnne;court;Metz\nLuc;\"" + std::string(100000, 'n') +
             "\";Nancy\n",
         true,
         wait + "Enregistrement de plus de " + limit + " caracteres ligne 4 (sortie incomplete)",
         "Bob Toul  \r\n"},
        // A header longer than a record: nothing is printed, the output is not opened.
        {"Nom;" + std::string(580, 'h') + "\nAnne;x\n", true,
         "Enregistrement de plus de " + limit + " caracteres ligne 1", "no output"},
        // Plain lines under a header are never split either.
        {"Nom;Note;Ville\nBob;x;Toul\nAnne;court;Metz\n" + std::string(400, 'x') + "\n", false,
         wait + "Enregistrement de plus de " + limit + " caracteres ligne 4 (sortie incomplete)",
         "Bob Toul  \r\n"},
    };
    for (const Case& c : cases) {
      fresh(*e);
      outputfile = dir.path(std::to_string(&c - cases) + ".prn");
      SCOPED_TRACE(c.said);
      job_options.csv = c.csv;
      job_options.entete = true;
      use_format({.N = 1, .C = 10, .L = 1, .R = 0, .after = "[F]"});
      delimited_job(dir, c.data, {"Nom+Ville"});
      EXPECT_EQ(execution(msg), RUN_FAILED);
      EXPECT_EQ(msg.all(), c.said);
      EXPECT_EQ(std::filesystem::exists(outputfile) ? slurp(outputfile) : "no output", c.out);
    }
  }
}

}  // namespace
}  // namespace runtest
