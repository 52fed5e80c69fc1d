// What reading a run's delimited records drops or splits, counted for the batch run's
// report: lines longer than a record, text in fields past the stores; and the spreadsheet
// record longer than the record buffer, which is refused, named by its line. The fast way
// and the plain way count and refuse alike.
#include "engine/records/reading_report.h"

#include <ostream>
#include <string>
#include <vector>

#include "engine/charsets/encoding.h"
#include "engine/job/options.h"
#include "engine/records/input.h"
#include "engine/records/record_reader.h"
#include "engine_fixture.h"

// Shown by a failed comparison.
void PrintTo(const ReadingReport& r, std::ostream* os) {
  *os << "{split " << r.lines_split << ", past " << r.fields_past_stores << "}";
}

namespace {

// How a case's data is read: as plain delimited lines, as a spreadsheet export (quotes),
// or as plain lines under a header (a spreadsheet export too: nothing is split or cut).
enum class Read { plain, csv, header };

// A case: the data, how it is read, what reading it reports, how many records it makes,
// and the line of the record refused (0: none).
struct Case {
  std::string name, data;
  Read read;
  ReadingReport report;
  int records;
  long refused = 0;
};

// n fields of a spreadsheet export, the last "a", the others empty: as short as can be.
std::string cells(int n) {
  return std::string(static_cast<std::size_t>(n - 1), ';') + "a";
}

// n fields "f1", "f2", ... each followed by d but the last.
std::string fields(int n, char d = ';') {
  std::string s;
  for (int k = 1; k <= n; ++k) s += (k > 1 ? std::string(1, d) : "") + "f" + std::to_string(k);
  return s;
}

// A line of n characters, a ";" now and then, as few as would reach the stores.
std::string line_of(std::size_t n) {
  std::string s(n, 'x');
  for (std::size_t at = 20; at < n; at += 40) s[at] = ';';
  return s;
}

// The cases for the edition in force: limit characters a record holds, stores fields
// (a spreadsheet export keeps more fields than its record may hold in the terminal
// edition, so its fields past the stores are looked at only where they fit).
std::vector<Case> cases() {
  const std::size_t limit = LIGNE::limit();
  const int stores = edition().field_stores;
  const int wide = NCHAMP - 1;
  const std::string q = "\"";
  const std::string rest_past = ";" + q + "x" + q;  // one field more, with text
  std::vector<Case> all = {
      // Plain lines against the record's length.
      {"limit-1", line_of(limit - 1) + "\n", Read::plain, {}, 1},
      {"limit", line_of(limit) + "\nnext\n", Read::plain, {}, 2},
      {"limit at the data's end", line_of(limit), Read::plain, {}, 1},
      {"limit+1", line_of(limit + 1) + "\n", Read::plain, {1, 0}, 2},
      {"limit+1 at the data's end", line_of(limit + 1), Read::plain, {1, 0}, 2},
      {"3 x limit", line_of(3 * limit) + "\n", Read::plain, {1, 0}, 3},
      {"3 x limit + 1", line_of(3 * limit + 1) + "\r\n", Read::plain, {1, 0}, 4},
      {"two long lines",
       line_of(limit + 5) + "\n" + line_of(2 * limit + 9) + "\nend\n" + line_of(limit + 1) + "\n",
       Read::plain,
       {3, 0},
       8},
      // Fields against the stores, plain.
      {"stores fields", fields(stores) + "\n", Read::plain, {}, 1},
      {"stores fields, closed", fields(stores) + ";\n", Read::plain, {}, 1},
      {"stores fields, empty after", fields(stores) + ";;;;\n", Read::plain, {}, 1},
      {"stores+1 fields", fields(stores + 1) + "\n", Read::plain, {0, 1}, 1},
      {"stores+1 fields, closed", fields(stores + 1) + ";\r\n", Read::plain, {0, 1}, 1},
      {"stores+1 fields, a control byte", fields(stores + 1) + "\t\n", Read::plain, {0, 1}, 1},
      {"two records of three past",
       fields(stores + 3) + "\nshort\n" + fields(stores + 9) + ";\n" + fields(stores) + ";;\n",
       Read::plain,
       {0, 2},
       4},
      // A spreadsheet export keeps the fields past the edition's stores.
      {"csv edition's stores+1 fields", fields(stores + 1) + "\n", Read::csv, {}, 1},
      {"header edition's stores+1 fields", fields(stores + 1) + "\n", Read::header, {}, 1},
      // Spreadsheet records against the record buffer: the first one too long is refused.
      {"csv limit", line_of(limit) + "\nnext\n", Read::csv, {}, 2},
      {"csv limit+1", line_of(limit + 1) + "\nnext\n", Read::csv, {}, 0, 1},
      {"csv 3 x limit", "ok\n" + line_of(3 * limit) + "\n", Read::csv, {}, 1, 2},
      {"csv quoted lines that fit",
       q + std::string(limit / 2, 'a') + "\n" + std::string(limit - limit / 2 - 3, 'b') + q +
           "\nnext\n",
       Read::csv,
       {},
       2},
      {"csv quoted lines one over",
       q + std::string(limit / 2, 'a') + "\n" + std::string(limit - limit / 2 - 2, 'b') + q +
           "\nnext\n",
       Read::csv,
       {},
       0,
       1},
      {"csv no room for the blank",
       q + std::string(limit - 1, 'a') + "\n" + q + "\n",
       Read::csv,
       {},
       0,
       1},
      {"csv refused after records of several lines",
       "ok\n" + q + "a\nb" + q + ";" + q + "\n\n" + q + "\n" + line_of(limit + 3) + "\nok\n",
       Read::csv,
       {},
       2,
       6},
      {"csv refused over lines",
       "ok\n" + q + line_of(limit) + "\n\n" + q + "\n",
       Read::csv,
       {},
       1,
       2},
      {"header limit", "h\n" + line_of(limit) + "\nnext\n", Read::header, {}, 3},
      {"header limit+1", "h\n" + line_of(limit + 1) + "\nnext\n", Read::header, {}, 1, 2},
      {"header limit+1 at the data's end", line_of(limit + 1), Read::header, {}, 0, 1},
  };
  // The spreadsheet export's own stores, where a record holds them.
  if (static_cast<std::size_t>(wide) + 4 <= limit) {
    const std::vector<Case> past = {
        {"csv stores fields", cells(wide) + "\n", Read::csv, {}, 1},
        {"csv stores fields, closed", cells(wide) + ";\n", Read::csv, {}, 1},
        {"csv empty quoted after", cells(wide) + ";" + q + q + "\n", Read::csv, {}, 1},
        {"csv stores+1 fields", cells(wide) + ";x\n", Read::csv, {0, 1}, 1},
        {"csv quoted past", cells(wide) + rest_past + "\n", Read::csv, {0, 1}, 1},
        {"csv a quote past", cells(wide) + ";" + q + q + q + q + "\n", Read::csv, {0, 1}, 1},
        {"csv doubled quotes first",
         q + q + q + q + ";" + cells(wide) + "\n",
         Read::csv,
         {0, 1},
         1},
        {"csv a control byte", "\t" + cells(wide) + rest_past + "\n", Read::csv, {0, 1}, 1},
        {"csv a line end inside, past",
         q + "\n" + q + ";" + cells(wide) + "\n",
         Read::csv,
         {0, 1},
         1},
        {"header stores+1 fields", cells(wide) + ";x\n", Read::header, {0, 1}, 1},
        {"header stores fields, closed", cells(wide) + ";\n", Read::header, {}, 1},
    };
    all.insert(all.end(), past.begin(), past.end());
  }
  return all;
}

class ReadingReportTest : public EngineTest {
 protected:
  // Reads every record of data as a run does, each split once it is read, the fast way or
  // the plain way; records takes how many there were.
  ReadingReport read_all(const std::string& data, Read read, bool fast, int& records) {
    EXPECT_EQ(open_input(write("data.txt", data), std::nullopt), InputKind::delimited);
    delimiteur = ";";
    job_options.csv = read == Read::csv;
    job_options.entete = read == Read::header;
    set_fast_records(fast);
    records = 0;
    for (read_record(true); res && records < 100; read_record(false), ++records) split_record();
    set_fast_records(true);
    return job_records.reading_report();
  }
};

TEST_F(ReadingReportTest, CountsWhatReadingDropsOrSplitsBothWays) {
  for (const Edition* e : {&terminal_edition, &windowed_edition}) {
    for (const char* codage : {"octets", "utf8:cp850"}) {
      use(*e);
      std::string why;
      ASSERT_TRUE(set_codage(codage, why)) << why;
      for (const Case& c : cases()) {
        for (const bool fast : {true, false}) {
          SCOPED_TRACE(c.name + ", " + std::to_string(e->ligne_max) + ", " + codage +
                       (fast ? ", fast" : ", plain"));
          int records = 0;
          EXPECT_EQ(read_all(c.data, c.read, fast, records), c.report);
          EXPECT_EQ(records, c.records);
          EXPECT_EQ(job_records.refused_line(), c.refused);
        }
      }
    }
  }
}

// A run's first read starts the counts again; a record held back from its split (a header
// passed over) is counted once, whether it is settled before its split or after.
TEST_F(ReadingReportTest, EachRunCountsItsOwnRecordsOnce) {
  const std::string header = fields(edition().field_stores + 1) + "\n";
  for (const bool fast : {true, false}) {
    SCOPED_TRACE(fast ? "fast" : "plain");
    int records = 0;
    EXPECT_EQ(read_all(header + header, Read::plain, fast, records), (ReadingReport{0, 2}));
    set_fast_records(fast);
    ASSERT_TRUE(pinput->rewind());
    read_record(true);
    job_records.settle();
    job_records.settle();
    split_record();
    split_record();
    EXPECT_EQ(job_records.reading_report(), (ReadingReport{0, 1}));
    read_record(false);
    split_record();
    job_records.settle();
    read_record(false);
    EXPECT_FALSE(res);
    job_records.settle();
    EXPECT_EQ(job_records.reading_report(), (ReadingReport{0, 2}));
    set_fast_records(true);
  }
}

}  // namespace
