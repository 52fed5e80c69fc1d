// What reading a run's delimited records drops or splits, counted for the batch run's
// report: lines longer than a record, text in fields past the stores, spreadsheet records
// longer than the record buffer. The fast way and the plain way count alike.
#include "engine/records/reading_report.h"

#include <ostream>
#include <string>
#include <vector>

#include "engine/charsets/encoding.h"
#include "engine/job/options.h"
#include "engine/records/input.h"
#include "engine_fixture.h"

// Shown by a failed comparison.
void PrintTo(const ReadingReport& r, std::ostream* os) {
  *os << "{split " << r.lines_split << ", past " << r.fields_past_stores << ", cut short "
      << r.records_cut_short << "}";
}

namespace {

// A case: the data, whether it is read as a spreadsheet export, what reading it reports,
// and how many records it makes.
struct Case {
  std::string name, data;
  bool csv;
  ReadingReport report;
  int records;
};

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

// The cases for the edition in force: limit characters a record holds, stores fields.
std::vector<Case> cases() {
  const std::size_t limit = LIGNE::limit();
  const int stores = edition().field_stores;
  const std::string q = "\"";
  const std::string rest_past = ";" + q + "x" + q;  // one field more, with text
  return {
      // Plain lines against the record's length.
      {"limit-1", line_of(limit - 1) + "\n", false, {}, 1},
      {"limit", line_of(limit) + "\nnext\n", false, {}, 2},
      {"limit at the data's end", line_of(limit), false, {}, 1},
      {"limit+1", line_of(limit + 1) + "\n", false, {1, 0, 0}, 2},
      {"limit+1 at the data's end", line_of(limit + 1), false, {1, 0, 0}, 2},
      {"3 x limit", line_of(3 * limit) + "\n", false, {1, 0, 0}, 3},
      {"3 x limit + 1", line_of(3 * limit + 1) + "\r\n", false, {1, 0, 0}, 4},
      {"two long lines",
       line_of(limit + 5) + "\n" + line_of(2 * limit + 9) + "\nend\n" + line_of(limit + 1) + "\n",
       false,
       {3, 0, 0},
       8},
      // Fields against the stores, plain.
      {"stores fields", fields(stores) + "\n", false, {}, 1},
      {"stores fields, closed", fields(stores) + ";\n", false, {}, 1},
      {"stores fields, empty after", fields(stores) + ";;;;\n", false, {}, 1},
      {"stores+1 fields", fields(stores + 1) + "\n", false, {0, 1, 0}, 1},
      {"stores+1 fields, closed", fields(stores + 1) + ";\r\n", false, {0, 1, 0}, 1},
      {"stores+1 fields, a control byte", fields(stores + 1) + "\t\n", false, {0, 1, 0}, 1},
      {"two records of three past",
       fields(stores + 3) + "\nshort\n" + fields(stores + 9) + ";\n" + fields(stores) + ";;\n",
       false,
       {0, 2, 0},
       4},
      // Spreadsheet exports: fields past the stores, quoted or not.
      {"csv stores fields", fields(stores) + "\n", true, {}, 1},
      {"csv stores fields, closed", fields(stores) + ";\n", true, {}, 1},
      {"csv empty quoted after", fields(stores) + ";" + q + q + ";;" + q + q + "\n", true, {}, 1},
      {"csv stores+1 fields", fields(stores + 1) + "\n", true, {0, 1, 0}, 1},
      {"csv quoted past", fields(stores) + rest_past + "\n", true, {0, 1, 0}, 1},
      {"csv a quote past", fields(stores) + ";" + q + q + q + q + "\n", true, {0, 1, 0}, 1},
      {"csv doubled quotes first",
       q + "a" + q + q + "b" + q + ";" + fields(stores) + "\n",
       true,
       {0, 1, 0},
       1},
      {"csv doubled quotes past",
       fields(stores - 1) + ";" + q + "a" + q + q + q + ";;\n",
       true,
       {},
       1},
      {"csv a control byte", "\t" + fields(stores) + rest_past + "\n", true, {0, 1, 0}, 1},
      {"csv a line end inside, past",
       q + "a\nb" + q + ";" + fields(stores) + "\n",
       true,
       {0, 1, 0},
       1},
      // Spreadsheet records against the record buffer.
      {"csv limit", line_of(limit) + "\nnext\n", true, {}, 2},
      {"csv limit+1", line_of(limit + 1) + "\nnext\n", true, {0, 0, 1}, 2},
      {"csv 3 x limit", line_of(3 * limit) + "\n", true, {0, 0, 1}, 1},
      {"csv quoted lines that fit",
       q + std::string(limit / 2, 'a') + "\n" + std::string(limit - limit / 2 - 3, 'b') + q +
           "\nnext\n",
       true,
       {},
       2},
      {"csv quoted lines one over",
       q + std::string(limit / 2, 'a') + "\n" + std::string(limit - limit / 2 - 2, 'b') + q +
           "\nnext\n",
       true,
       {0, 0, 1},
       2},
      {"csv no room for the blank",
       q + std::string(limit - 1, 'a') + "\n" + q + "\n",
       true,
       {0, 0, 1},
       1},
      {"csv two cut short",
       line_of(limit + 3) + "\nok\n" + q + line_of(limit) + "\n\n" + q + "\n",
       true,
       {0, 0, 2},
       3},
  };
}

class ReadingReportTest : public EngineTest {
 protected:
  // Reads every record of data as a run does, each split once it is read, the fast way or
  // the plain way; records takes how many there were.
  ReadingReport read_all(const std::string& data, bool csv, bool fast, int& records) {
    EXPECT_EQ(open_input(write("data.txt", data), std::nullopt), InputKind::delimited);
    delimiteur = ";";
    job_options.csv = csv;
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
          EXPECT_EQ(read_all(c.data, c.csv, fast, records), c.report);
          EXPECT_EQ(records, c.records);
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
    EXPECT_EQ(read_all(header + header, false, fast, records), (ReadingReport{0, 2, 0}));
    set_fast_records(fast);
    ASSERT_TRUE(pinput->rewind());
    read_record(true);
    job_records.settle();
    job_records.settle();
    split_record();
    split_record();
    EXPECT_EQ(job_records.reading_report(), (ReadingReport{0, 1, 0}));
    read_record(false);
    split_record();
    job_records.settle();
    read_record(false);
    EXPECT_FALSE(res);
    job_records.settle();
    EXPECT_EQ(job_records.reading_report(), (ReadingReport{0, 2, 0}));
    set_fast_records(true);
  }
}

}  // namespace
