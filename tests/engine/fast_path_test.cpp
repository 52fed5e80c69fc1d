// The printing run's fast way of reading, splitting and cleaning records against the
// plain way of the same rules, over random jobs: both programs, attributes, delimited,
// fixed and screen jobs, and records of every kind the fast way must either take exactly
// or leave to the plain way (control bytes, zero bytes, the end-of-data byte, CR CR LF,
// lone CRs, lines about as long as a record may be, lines across the read buffer's edge,
// records lacking fields, records with about as many fields as the stores hold, fields in
// quotes), and records with accents in the encodings a job may name, where the count of
// characters replaced must be the same too, as must the counts of what reading dropped.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "engine/files/textfile.h"
#include "engine/job/options.h"
#include "fuzz/run_job.h"

namespace {

// A number of a job's bytes: two of them, the low one first.
void int16(std::string& s, int v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>((v >> 8) & 0xff);
}

// The bytes that start a job in the layout of the run's fuzz targets: which program and
// which records (flags), N C L M H V R P and the count, the delimiter, the displacement.
std::string job_header(char flags, std::initializer_list<int> numbers, char delimiter,
                       int displacement) {
  std::string job(1, flags);
  for (int v : numbers) int16(job, v);
  job += delimiter;
  int16(job, displacement);
  return job;
}

class RandomJob {
 public:
  /// With accents, the fields hold characters of UTF-8 of every kind as well, and bytes
  /// that are none, among their letters.
  explicit RandomJob(uint32_t seed, bool accents = false) : rng_(seed), accents_(accents) {}

  // A job in the byte layout of the run's fuzz targets.
  std::string make() {
    const bool windowed = pick(2), screen = pick(5) == 0, fixed = !screen && pick(4) == 0;
    std::string job(1, static_cast<char>(windowed | (screen ? 2 : 0) | (fixed ? 4 : 0)));
    // N C L M H V R P, the count, the delimiter, the displacement. The target keeps V, R, P
    // and the count within -2 and a few (fuzzrun::small): written 2 more, they are the
    // values meant, so that rows have empty lines after them and pages alignment pages.
    constexpr int kSmall = 2;
    for (int v :
         {1 + pick(4), pick(6) ? 1 + pick(60) : 240 + pick(70), 1 + pick(6), pick(5), pick(5),
          kSmall + pick(3), kSmall + pick(12), kSmall + pick(2), kSmall + 1 + pick(30)})
      int16(job, v);
    job += kDelimiters[pick(sizeof kDelimiters - 1)];
    int16(job, pick(3) ? 0 : pick(20));
    job += pick(2) ? "\\027E\n\\012\n" : "\n\n";
    job += lines(screen) + "\n" + attributes() + "\n";
    job += options() + "\n";
    if (!fixed) {
      job += "\n";
      for (int n = pick(4) ? pick(40) : 1200 + pick(800); n > 0; --n) job += record();
      return job;
    }
    const std::string layout = kLayouts[pick(sizeof kLayouts / sizeof *kLayouts)];
    job += layout + "\n";
    // Half the time records cut to the layout, the other half bytes of any kind.
    if (pick(2)) return job + fixed_records(widths_of(layout));
    for (int n = pick(4) ? pick(40) : 1200 + pick(800); n > 0; --n) job += record();
    return job;
  }

 private:
  static constexpr char kDelimiters[] = ";;;,\t|\x7f";
  // Layouts of fixed records, as the line a layout file holds: the token after the last
  // ";" is no field, as a line end is not. The line end as a last field of one byte, or
  // none; a field wider than either program's store, or than the terminal program takes;
  // more fields than the stores.
  static constexpr const char* kLayouts[] = {
      "10;17;8;20;1;",
      "24;30;5;15;1;\r",
      "6;1;9;\r",
      "3;310;4;1;\r",
      "12;0;7;2;\r",
      "260;1;\r",
      "2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;1;\r"};

  static std::vector<int> widths_of(const std::string& layout) {
    std::vector<int> widths;
    for (std::size_t at = 0, end; (end = layout.find(';', at)) != std::string::npos; at = end + 1)
      widths.push_back(std::stoi(layout.substr(at, end - at)));
    return widths;
  }

  // Records of the layout's widths, most of them ending with a line end that the last
  // width counts (CR LF, one byte in text mode, or a lone LF or CR), their fields now and
  // then holding a control byte; the data may end inside a record or at an end-of-data
  // byte.
  std::string fixed_records(const std::vector<int>& widths) {
    static const char* ends[] = {"\r\n", "\r\n", "\r\n", "\n", "\r", "\r\r\n", "z"};
    std::string data;
    for (int n = pick(4) ? pick(40) : 1200 + pick(800); n > 0; --n) {
      for (std::size_t k = 0; k + 1 < widths.size(); ++k) {
        std::string text = field();
        text.resize(static_cast<std::size_t>(widths[k]), pick(3) ? ' ' : 'q');
        data += text;
      }
      data += widths.back() == 1 ? ends[pick(7)]
                                 : std::string(static_cast<std::size_t>(widths.back()), 'e');
    }
    // The data ends inside its last record, or inside any.
    if (pick(3) == 0 && !data.empty())
      data.resize(data.size() - 1 -
                  static_cast<std::size_t>(pick(std::min<int>(60, static_cast<int>(data.size())))));
    else if (pick(8) == 0)
      data.resize(static_cast<std::size_t>(pick(static_cast<int>(data.size()) + 1)));
    if (pick(8) == 0) data += "\x1a" + field();
    return data;
  }

  int pick(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }

  // The job's options as a settings file names them ("copies=2 csv=1"): none for a third
  // of the jobs, else each option of the table half the time, off its default. Walking
  // the table puts an option in these jobs the day it exists.
  std::string options() {
    std::string words;
    if (pick(3) == 0) return words;
    for (const JobOption& o : job_option_table()) {
      if (pick(2)) continue;
      const std::string value =
          std::visit([this](const auto& kind) { return value_of(kind); }, o.value);
      words += (words.empty() ? "" : " ") + std::string(o.key) + "=" + value;
    }
    return words;
  }
  std::string value_of(const CountOption&) { return std::to_string(2 + pick(3)); }
  std::string value_of(const FlagOption&) { return "1"; }

  // Presentation lines: field numbers with "+" (a field twice, field 0, one beyond the
  // stores), or for screen labels their texts.
  std::string lines(bool screen) {
    static const char* fields[] = {"1", "2", "3+4", "1+1", "2+5", "0", "45", "", "4+3+2+1"};
    static const char* texts[] = {"EXPEDITEUR", "  Rue  ", "\r\t", "a \x01", ""};
    std::string s;
    for (int i = 1 + pick(6); i > 0; --i) {
      s += screen ? texts[pick(5)] : fields[pick(9)];
      if (i > 1) s += '\t';
    }
    return s;
  }

  std::string attributes() {
    std::string s;
    for (int i = pick(3); i > 0; --i)
      s += std::string(1, static_cast<char>(1 + pick(4))) + "<b>|</b>\t";
    return s;
  }

  // One field: plain words with blanks, and now and then a control byte of some kind.
  std::string field() {
    static const std::string odd[] = {"\t",   "\x01", "\x7f", std::string(1, '\0'),
                                      "\x1a", "\r",   " "};
    std::string s;
    if (pick(10) == 0) return std::string(static_cast<std::size_t>(pick(4)), ' ');
    for (int n = pick(3) ? pick(25) : 120 + pick(200); n > 0; --n)
      s += accents_ && pick(5) == 0 ? accent()
           : pick(60) == 0          ? odd[pick(7)]
                           : std::string(1, pick(8) ? static_cast<char>('a' + pick(26)) : ' ');
    return s;
  }

  // A character beyond ASCII: in the code pages, printed plain or as nothing, of three or
  // four bytes, or bytes that are no UTF-8.
  std::string accent() {
    static const char* chars[] = {
        "\xc3\xa9",     "\xc3\xa8",     "\xc3\xbc",     "\xc5\x81",         "\xc5\x92",
        "\xc2\xa0",     "\xe2\x80\x93", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xcc\x81",
        "\xe2\x84\xa2", "\xff",         "\xc3",         "\xe2\x82"};
    return chars[pick(sizeof chars / sizeof *chars)];
  }

  // A record: some fields, the delimiter after each (or not after the last), a line end of
  // some kind.
  std::string record() {
    static const char* ends[] = {"\r\n", "\r\n", "\n", "\r\r\n", "\r", ""};
    std::string s;
    const char d = kDelimiters[pick(3)];
    // A line of about as many characters as a record holds in either program.
    if (pick(8) == 0) {
      s.assign(static_cast<std::size_t>((pick(2) ? 252 : 297) + pick(5)), 'w');
      s[static_cast<std::size_t>(pick(40))] = d;
      if (accents_)
        for (int k = pick(4); k > 0; --k)
          s.replace(static_cast<std::size_t>(pick(250)), 1, accent());
      return s + ends[pick(3)];
    }
    // About as many fields as either program's stores hold, short ones, quoted at times;
    // those after some field all empty now and then, which drops nothing.
    if (pick(10) == 0) {
      const int fields = 26 + pick(18), text_until = pick(2) ? fields : pick(fields + 1);
      for (int f = 1; f <= fields; ++f) {
        if (f <= text_until)
          s += pick(6) ? std::string(1 + pick(3), static_cast<char>('a' + pick(26))) : "\"x\"";
        else if (pick(4) == 0)
          s += "\"\"";
        if (f < fields || pick(2)) s += d;
      }
      return s + ends[pick(3)];
    }
    // Now and then quotes about a field, for spreadsheet exports: doubled at times, or
    // left open (the record then goes on over the line end).
    static const char* quotes[] = {"", "", "", "", "", "", "\"", "\"", "\"\""};
    for (int f = pick(7); f > 0; --f) {
      s += quotes[pick(9)] + field() + quotes[pick(9)];
      if (f > 1 || pick(4)) s += d;
    }
    return s + ends[pick(6)];
  }

  std::mt19937 rng_;
  bool accents_;
};

// Runs check() with the reading thread taking the lines of every buffer it reads ahead
// (when a run has it take them), of every other one (the run takes the others' itself),
// and as programs have it take them.
template <class Check>
void for_each_way_of_taking_lines(Check check) {
  using textfile::TakeLines;
  for (const TakeLines when : {TakeLines::every, TakeLines::every_other, TakeLines::when_ahead}) {
    textfile::take_lines(when);
    check(when == TakeLines::every         ? "from every buffer"
          : when == TakeLines::every_other ? "from every other buffer"
                                           : "when ahead");
  }
}

// Records with accents, read in every kind of pair of encodings the fast way takes (and
// one it leaves to the plain way): the same labels and the same count of characters
// replaced.
TEST(FastPath, PrintsWhatThePlainWayPrintsInEveryEncoding) {
  const char* codages[] = {"utf8:cp850", "utf8",         "utf8:cp437",  "latin1:utf8",
                           "cp1252",     "cp850:latin1", "gb18030:utf8"};
  for (uint32_t seed = 1; seed <= 210; ++seed) {
    const std::string job = RandomJob(seed, true).make();
    const char* codage = codages[seed % 7];
    EXPECT_EQ(fuzzrun::fast_and_plain_differ(job, codage), "") << "seed " << seed << ", " << codage;
  }
}

TEST(FastPath, PrintsWhatThePlainWayPrints) {
  const char* codages[] = {"octets", "utf8:cp850"};
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    const std::string job = RandomJob(seed).make();
    const char* codage = codages[seed % 5 == 0];
    EXPECT_EQ(fuzzrun::fast_and_plain_differ(job, codage), "") << "seed " << seed << ", " << codage;
  }
}

// Fixed-length records, one of them ending with its line end in the next buffer (records
// of 18 bytes put one at 65520), read ahead or not: the fields the run placed from where
// they lay must have reached their stores, as cleaning cut them, before the buffer took
// new data, and at the end-of-data byte. That byte cuts the last record short after its
// first field: no label shows that record, so the store of its first field keeps its
// blanks.
TEST(FastPath, FixedRecordsAcrossTheBufferEdgePrintWhatThePlainWayPrints) {
  // The terminal program, fixed-length records; N C L M H, then V R P and the count as
  // the job's bytes give them (no empty line, 8 rows, no alignment page).
  std::string job = job_header(4, {3, 20, 2, 0, 2, 2, 10, 2, 2}, ';', 0);
  job += "\n\n1+2\t2+3\n\n\n8;8;1;\r\n";
  for (int i = 0; i < 8000; ++i) {
    std::string text = "record " + std::to_string(i);
    job += text.append(16 - text.size(), i % 3 ? ' ' : '.') + "\r\n";
  }
  // A record's first field, the end-of-data byte, and bytes after it.
  job += "cut     \x1a" + std::string(200, 'z');
  for (bool ahead : {false, true}) {
    textfile::set_read_ahead(ahead);
    EXPECT_EQ(fuzzrun::fast_and_plain_differ(job, "octets"), "") << (ahead ? "read ahead" : "");
  }
  textfile::set_read_ahead(true);
}

// Spreadsheet exports, a ";" or a tab between fields, across the read buffer's edge and
// read ahead or not: most records' fields are placed from where they lie in the record,
// the others split into the stores. Quoted fields hold the delimiter (a tab, a control
// byte, is cleaned as the plain way cleans it), doubled quotes and line ends; the data
// ends inside an open quote, so the stores must end holding the last record.
TEST(FastPath, SpreadsheetRecordsPrintWhatThePlainWayPrints) {
  for (const char d : {';', '\t'}) {
    for (const char* options : {"csv=1", "csv=1 compacter=1 copies=2"}) {
      // The windowed program for one, the terminal one for the other; N C L M H, then V R
      // P and the count as the job's bytes give them (one empty line, 6 rows, no
      // alignment page).
      std::string job = job_header(d == ';', {3, 24, 4, 1, 2, 3, 8, 2, 1}, d, 0);
      job += std::string("\n\n1\t2+3\t\t4\n\n") + options + "\n\n";
      const std::string q(1, '"');
      for (int i = 0; i < 6000; ++i) {
        const std::string n = std::to_string(i);
        std::string street = i % 7 == 0    ? q + n + " rue " + q + q + "Haute" + q + q + q
                             : i % 11 == 0 ? q + n + " rue\r\nBasse" + q
                             : i % 5 == 0  ? q + n + d + "rue" + q
                                           : n + " rue ";
        job += q + "Nom " + n + d + "x" + q + d + street + d + (i % 3 ? "" : "  ") + d + "VILLE" +
               (i % 4 ? "\r\n" : "\n");
      }
      job += q + "open" + d + "quote";
      for (bool ahead : {false, true}) {
        textfile::set_read_ahead(ahead);
        EXPECT_EQ(fuzzrun::fast_and_plain_differ(job, "octets"), "")
            << (d == ';' ? "; " : "tab ") << options << (ahead ? ", read ahead" : "");
      }
    }
  }
  textfile::set_read_ahead(true);
}

// Records read from UTF-8 or a code page for another set, in both programs, read ahead
// (their lines then taken by the reading thread, by table) or not. Most lines go by table;
// among them lines with a character the table does not give (the run takes those itself,
// and the reading thread goes on at the next line), with a control byte, too long for a
// record, with CR CR LF or a lone CR, and lines across the read buffer's edge: the same
// labels, stores and count of characters replaced as the plain way.
TEST(FastPath, EncodedRecordsReadAheadPrintWhatThePlainWayPrints) {
  struct Case {
    const char* codage;
    const char* accents[4];  // two that the table gives, two that it leaves to the run
  };
  const Case cases[] = {
      {"utf8:cp850", {"\xc3\xa9", "\xc5\x81", "\xe2\x80\x93", "\xc5\x93"}},
      {"utf8", {"\xc3\xbc", "\xc3\xa8", "\xe2\x82\xac", "\xff"}},
      {"cp850:latin1", {"\x82", "\xd5", "\xb0", "\xfe"}},
  };
  for (const Case& c : cases) {
    for (const bool windowed : {false, true}) {
      // N C L M H, then V R P and the count as the job's bytes give them (no empty line,
      // 6 rows, no alignment page).
      std::string job = job_header(windowed, {3, 30, 3, 0, 2, 2, 8, 2, 1}, ';', 0);
      job += windowed ? "\n\n1+2\t3\t4\n\ncopies=2 compacter=1\n\n" : "\n\n1+2\t3\t4\n\n\n\n";
      for (int i = 0; i < 5000; ++i) {
        const std::string n = std::to_string(i), a = c.accents[i % 13 == 0 ? 2 + i % 2 : i % 2];
        std::string line =
            "Nom" + a + n + ";" + n + " rue" + a + a + ";" + (i % 3 ? "" : "  ") + ";VILLE" + a;
        if (i % 97 == 0) line += "\t";
        if (i % 101 == 0) line += std::string(300, 'w');
        job += line + (i % 89 == 0 ? "\r\r\n" : i % 83 == 0 ? "\r" : i % 4 ? "\r\n" : "\n");
      }
      textfile::set_read_ahead(false);
      EXPECT_EQ(fuzzrun::fast_and_plain_differ(job, c.codage), "")
          << c.codage << (windowed ? ", windowed" : "");
      textfile::set_read_ahead(true);
      for_each_way_of_taking_lines([&](const char* way) {
        EXPECT_EQ(fuzzrun::fast_and_plain_differ(job, c.codage), "")
            << c.codage << (windowed ? ", windowed" : "") << ", read ahead, lines taken " << way;
      });
    }
  }
}

}  // namespace
