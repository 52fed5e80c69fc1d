// Spreadsheet exports: how their physical lines make records, and how a record splits
// into fields.
#include "engine/records/csv.h"

#include <random>

#include "engine/charsets/encoding.h"
#include "engine/records/input.h"
#include "engine/records/record_reader.h"
#include "engine_fixture.h"
#include "text/byte_class.h"

namespace {

class CsvTest : public EngineTest {
 protected:
  // Every record of data, as the data file's reader leaves them in the record buffer.
  std::vector<std::string> records(const std::string& data, char d = ';') {
    EXPECT_EQ(open_input(write("data.csv", data), std::nullopt), InputKind::delimited);
    delimiteur = std::string(1, d);
    job_options.csv = true;
    std::vector<std::string> found;
    for (read_record(true); res; read_record(false)) found.emplace_back(mes.view());
    return found;
  }

  // All that the fast way or the plain way (the walk through the bytes) makes of data:
  // each record read, and its split into `stores` fields, each store shown as the split
  // left it, the count, and whether the record holds a control byte.
  std::string transcript(const std::string& data, char d, int stores, bool fast) {
    set_fast_records(fast);
    std::string seen;
    for (const std::string& record : records(data, d)) {
      mes.assign(record);
      seen += "[" + record + "]" + split_transcript(d, stores);
    }
    set_fast_records(true);
    return seen;
  }

  // The split of mes, as the way that set_fast_records chose makes it.
  static std::string split_transcript(char d, int stores) {
    LIGNE fields[NCHAMP];
    for (auto& f : fields) f.assign("?");
    bool control = false;
    const int count = split_csv_record(mes, d, fields, stores, &control);
    std::string seen = std::to_string(count) + (control ? "c" : "") + ":";
    for (int k = 1; k < NCHAMP && fields[k].view() != "?"; ++k)
      seen += "<" + std::string(fields[k].view()) + ">";
    // The control byte the split tells of is the one the cleaning rules see.
    EXPECT_EQ(control, byte_class::has_control(mes.c_str(), mes.size())) << mes.c_str();
    return seen + "\n";
  }

  // Both ways over data, with each of a few delimiters and counts of stores.
  void expect_same_ways(const std::string& data) {
    for (char d : {';', '"', '\t'})
      for (int stores : {29, 2, 1, 0})
        EXPECT_EQ(transcript(data, d, stores, true), transcript(data, d, stores, false))
            << "delimiter " << int{d} << ", " << stores << " stores, data: " << data;
  }
};

TEST_F(CsvTest, QuotedLineEndsJoinTheNextLine) {
  using R = std::vector<std::string>;
  EXPECT_EQ(records("a;b\nc;d\n"), (R{"a;b", "c;d"}));
  EXPECT_EQ(records("\"a\nb\";c\nnext\n"), (R{"\"a b\";c", "next"}));
  EXPECT_EQ(records("\"a\r\n\r\nb\";c\r\n"), (R{"\"a  b\";c"}));
  EXPECT_EQ(records("x;\"say \"\"hi\"\"\n\";y\nz"), (R{"x;\"say \"\"hi\"\" \";y", "z"}));
  EXPECT_EQ(records("\"closed\"\nnext\n"), (R{"\"closed\"", "next"}));
  EXPECT_EQ(records("\"\"\"\"\nnext\n"), (R{"\"\"\"\"", "next"})) << "one quote, quoted";
  EXPECT_EQ(records("ab\"c\nnext\n"), (R{"ab\"c", "next"})) << "no field opens there";
  EXPECT_EQ(records("\"never closed\nat all"), (R{"\"never closed at all"}));
  EXPECT_EQ(records("\n\n"), (R{"", ""}));
  EXPECT_EQ(records(""), R{});
  EXPECT_EQ(records("a\"b\"c\nd", '"'), (R{"a\"b\"c", "d"})) << "a quote as delimiter";
}

TEST_F(CsvTest, ARecordThatDoesNotFitTheRecordIsRefusedNamingItsLine) {
  for (const Edition* e : {&terminal_edition, &windowed_edition}) {
    use(*e);
    const std::size_t limit = LIGNE::limit();
    // Quoted over two lines, the second record is too long only once its second line is
    // read; nothing of it, nor anything after it, is a record.
    const std::string quoted = "first\n\"" + std::string(limit - 50, 'x') + "\n" +
                               std::string(limit, 'y') + "\";z\nnext\n";
    EXPECT_EQ(records(quoted), std::vector<std::string>{"first"});
    EXPECT_EQ(job_records.refused_line(), 2);
    // A long unquoted line, on the third line after a record of two.
    const auto plain = records("\"a\nb\"\n" + std::string(limit, 'a') + "bc;d\ne\n");
    EXPECT_EQ(plain, (std::vector<std::string>{"\"a b\""}));
    EXPECT_EQ(job_records.refused_line(), 3);
    // A record of the limit is whole; the next run starts with nothing refused.
    EXPECT_EQ(records(std::string(limit, 'a') + "\ne\n"),
              (std::vector<std::string>{std::string(limit, 'a'), "e"}));
    EXPECT_EQ(job_records.refused_line(), 0);
  }
}

TEST_F(CsvTest, WithAnEncodingTheLinesComeInThePrintersEncoding) {
  std::string why;
  ASSERT_TRUE(set_codage("utf8:cp850", why)) << why;
  // Code page 850: \x82 e acute, \x8a e grave.
  EXPECT_EQ(records("\"H\xc3\xa9l\xc3\xa8ne\nBis\";x\nnext\n"),
            (std::vector<std::string>{"\"H\x82l\x8ane Bis\";x", "next"}));
  const std::size_t limit = LIGNE::limit();
  // The limit counts the printer's characters, each one byte here and two in the data.
  std::string accents;
  for (std::size_t i = 0; i < limit - 2; ++i) accents += "\xc3\xa9";
  EXPECT_EQ(records("\"" + accents + "\"\nnext\n"),
            (std::vector<std::string>{"\"" + std::string(limit - 2, '\x82') + "\"", "next"}));
  EXPECT_EQ(records("\"" + accents + "\xc3\xa9\";z\nnext\n"), std::vector<std::string>{});
  EXPECT_EQ(job_records.refused_line(), 1);
}

struct SplitCase {
  const char* record;
  std::vector<std::string> fields;
};

TEST_F(CsvTest, RecordsSplitAtDelimitersOutsideQuotes) {
  const SplitCase cases[] = {
      {"a;b;c", {"a", "b", "c"}},
      {"\"a;b\";c", {"a;b", "c"}},
      {"\"say \"\"hi\"\"\";x", {"say \"hi\"", "x"}},
      {"\"\";x", {"", "x"}},
      {"a;b;", {"a", "b", ""}},
      {"", {""}},
      {" \"a\" ;b", {" \"a\" ", "b"}},  // a quote after a blank opens nothing
      {"\"ab\"cd;e", {"abcd", "e"}},    // what follows the closing quote is kept
      {"ab\"c;\"d", {"ab\"c", "d"}},    // quotes left open run to the end
      {"\"\"\"\"", {"\""}},
  };
  for (const SplitCase& c : cases) {
    LIGNE fields[NCHAMP];
    for (auto& f : fields) f.assign("?");
    mes.assign(c.record);
    split_csv_record(mes, ';', fields, 29);
    std::vector<std::string> got;
    for (int k = 1; k < NCHAMP && fields[k].view() != "?"; ++k) got.emplace_back(fields[k].view());
    EXPECT_EQ(got, c.fields) << c.record;
  }
}

TEST_F(CsvTest, FieldsBeyondTheStoresAreIgnored) {
  LIGNE fields[NCHAMP];
  mes.assign("1;2;3;4");
  split_csv_record(mes, ';', fields, 2);
  EXPECT_EQ(fields[2].view(), "2");
  EXPECT_TRUE(fields[3].empty());
}

// Records the fast way could get wrong: quotes about the delimiters, at line ends and at
// the ends of a record's buffer, doubled quotes cut apart by it, runs of quotes.
TEST_F(CsvTest, TheFastWayReadsAndSplitsAsThePlainWay) {
  for (const Edition* e : {&terminal_edition, &windowed_edition}) {
    use(*e);
    const std::size_t limit = LIGNE::limit();
    const std::string x(limit - 2, 'x');
    const std::string tricky[] = {
        "\"a\"\"b\"",
        "\"\"\"\"",
        "\"\"\"",
        "\"",
        "\"\"",
        ";",
        ";;",
        "\"a\";\"b\"",
        "\"a\"b;c",
        "a\"b\";c",
        "\"a;b",
        "\"a\nb\";c",
        "\"\n\"",
        "\"a\"\"\n\"\"b\"",
        "\"ab\"\"\";x",
        "\"ab\"\"\"",
        "\"ab\"\"",
        "x;\"",
        "x;\"\"",
        "x;\"\"\"",
        "\"a;\"\"",
        "\"a;\"\"\"",
        "a;\"b\"\"\"",
        "\"a\r\nb\"\r\nc",
        "\"a\rb\"\r\r\nc",
        " \"a\";b\"",
        "\"\";\"\"\"",
        "a\"\"",
        "\"a\"\";b\n\";c",
        // The buffer ends inside a doubled quote, right after a closing quote, after a
        // delimiter before a quote, inside quotes; and a line of exactly its length.
        "\"" + x + "\"\"y\";z",
        "\"" + x + "\";\"q\nr\"",
        "a" + x + ";\"b;c\nd\"",
        "\"" + x + "xxx\nq\"",
        x + "ab",
        x + "a\"",
        x + "\"\"",
        "\"" + x + "\"",
    };
    for (const std::string& record : tricky) expect_same_ways(record + "\nnext\n");
  }
}

// Random data of quotes, delimiters, blanks, CRs, LFs and letters, now and then a run
// long enough to fill a record's buffer, in both programs, as bytes and in a printer's
// encoding.
TEST_F(CsvTest, TheFastWayMatchesThePlainWayOnRandomData) {
  std::mt19937 rng(7);
  const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
  for (int round = 0; round < 300; ++round) {
    use(pick(2) ? terminal_edition : windowed_edition);
    if (round % 5 == 0) {
      std::string why;
      ASSERT_TRUE(set_codage("utf8:cp850", why)) << why;
    }
    static const char bytes[] = "\"\"\";;\t  \r\n\nab";
    std::string data;
    for (int n = pick(60); n > 0; --n) {
      if (pick(30) == 0) data.append(LIGNE::limit() - 3 + static_cast<std::size_t>(pick(6)), 'w');
      data += bytes[pick(sizeof bytes - 1)];
    }
    expect_same_ways(data);
  }
}

TEST_F(CsvTest, OnlyWithTheOptionAndADelimiter) {
  delimiteur = ";";
  EXPECT_EQ(csv_delimiter(), 0);
  job_options.csv = true;
  EXPECT_EQ(csv_delimiter(), ';');
  delimiteur = "";
  EXPECT_EQ(csv_delimiter(), 0);
  delimiteur.reset();
  EXPECT_EQ(csv_delimiter(), 0);
}

}  // namespace
