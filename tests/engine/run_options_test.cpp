// The job's options in whole printing runs, byte for byte and in both editions: a first
// position further on, copies, lines left out, spreadsheet exports, a header record, and
// all of them at once; then what the run refuses before it prints anything.
#include "engine/job/options.h"
#include "run_support.h"
#include "tests/support/case_name.h"

namespace runtest {
namespace {

// Sets the options written as "debut=3 copies=2 ..." the way a settings file does.
void with_options(const std::string& words) {
  // An empty string makes no pass, so a case without options sets none. The last word has no blank
  // after it: find gives npos, min turns that into the size, and end + 1 then passes the size and
  // ends the loop. A refused option ends this helper only; the calling test goes on with the
  // options set so far.
  std::size_t at = 0;
  while (at < words.size()) {
    std::size_t end = std::min(words.find(' ', at), words.size());
    std::string word = words.substr(at, end - at);
    std::size_t eq = word.find('=');
    ASSERT_EQ(set_job_option(word.substr(0, eq), word.substr(eq + 1), OptionSource::settings), "")
        << word;
    at = end + 1;
  }
}

struct OptionCase {
  const char* what;
  Format format;
  std::string data;  // delimited records; none for screen labels
  std::vector<std::string> lines;
  std::string options;
  std::string expected;
  long count;  // labels the run reports
};

// Two labels of 3 characters across, 2 lines each, a margin of 1, a gap of 1, one empty
// line after each row, two rows a page: every row line is 9 characters long.
constexpr Format kSmall{
    .N = 2, .C = 3, .L = 2, .M = 1, .H = 1, .V = 1, .R = 2, .before = "B", .after = "A"};
// Kept above kCases, which copies it while the program starts: the strings of one source are built
// in the order they are declared. The second record's empty field gives a label with a blank
// second line, and three records on two positions leave a row unfinished.
const std::string kThree = "ab;x\ncd;\nef;z\n";

const OptionCase kCases[] = {
    {"the plain run, for comparison",
     kSmall,
     kThree,
     {"1", "2"},
     "",
     "B ab  cd  \r\n x       \r\n\r\n ef  \r\n z   \r\n\r\nABA",
     3},
    {"debut leaves the positions before it blank",
     kSmall,
     kThree,
     {"1", "2"},
     "debut=2",
     "B     ab  \r\n     x   \r\n\r\n cd  ef  \r\n     z   \r\n\r\nABA",
     3},
    {"debut on the last position of the page",
     kSmall,
     kThree,
     {"1", "2"},
     "debut=4",
     "B         \r\n         \r\n\r\n     ab  \r\n     x   \r\n\r\nAB cd  ef  \r\n     z   "
     "\r\n\r\nABA",
     3},
    {"copies print each record in a row",
     kSmall,
     kThree,
     {"1", "2"},
     "copies=2",
     "B ab  ab  \r\n x   x   \r\n\r\n cd  cd  \r\n         \r\n\r\nAB ef  ef  \r\n z   z   "
     "\r\n\r\nABA",
     6},
    {"compacter moves the lines below an empty one up",
     kSmall,
     "ab;x\ncd;  \n",
     {"2", "1"},
     "compacter=1",
     "B x   cd  \r\n ab      \r\n\r\nABA",
     2},
    {"compacter keeps a line that names no field",
     kSmall,
     "ab;\n",
     {"", "1"},
     "compacter=1",
     "B     \r\n ab  \r\n\r\nABA",
     1},
    {"csv: quotes, delimiters, doubled quotes and a quoted line end",
     {.N = 1, .C = 20, .L = 2},
     "\"Dupont; Jean\";\"5 rue \"\"Haute\"\"\nBat B\";x\na\"b;c\n",
     {"1", "2"},
     "csv=1",
     "Dupont; Jean        \r\n5 rue \"Haute\" Bat B \r\na\"b                 \r\nc          "
     "         \r\n\f",
     2},
    {"entete: names in any case, blanks around them, beside numbers",
     {.N = 1, .C = 14, .L = 1},
     "Nom;Ville\nDupont;Paris\n",
     {" VILLE +nom+2"},
     "entete=1",
     "Paris Dupont P\r\n\f",
     1},
    {"entete: a name that begins with digits, beside a number that is none",
     {.N = 1, .C = 14, .L = 1},
     "Nom;1er contact\nDupont;Lundi\n",
     {"1er contact+1"},
     "entete=1",
     "Lundi Dupont  \r\n\f",
     1},
};

class OptionRunTest : public RunTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(OptionRunTest, PrintsTheseBytesInBothEditions) {
  const OptionCase& c = GetParam();
  for (const Edition* e : {&terminal_edition, &windowed_edition}) {
    SCOPED_TRACE(e->windowed ? "tavu" : "tavuunx");
    // A fresh program comes first in each pass, because it resets the state that the next three
    // calls fill and empties the list of messages read below.
    fresh(*e);
    use_format(c.format);
    delimited_job(dir, c.data, c.lines);
    with_options(c.options);
    EXPECT_EQ(run(), c.expected);
    char count[32];
    // The edition's own message serves as the format, since the two word the count differently;
    // count is a long to suit it. The count must be the last message shown, after the one that
    // asks to wait.
    std::snprintf(count, sizeof count, e->count_message, c.count);
    EXPECT_EQ(msg.shown.back(), count);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, OptionRunTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return testsupport::case_name(info.param.what); });

TEST_F(RunTest, CompacterLeavesOutAFieldWithOnlyItsAttributeStrings) {
  for (const Edition* e : {&terminal_edition, &windowed_edition}) {
    fresh(*e);
    use_format(kSmall);
    // Field 2 of the second record is a single tab, which must count as empty even though "<" and
    // ">" would surround it. The first label does print them, so its row is 11 bytes long for 9
    // columns: the two marks are extra.
    delimited_job(dir, "ab;x\ncd;\t\n", {"2", "1"});
    attr[2] = '1';
    avtchamp[2] = "<";
    aprchamp[2] = ">";
    with_options("compacter=1");
    EXPECT_EQ(run(), "B <x>   cd  \r\n ab      \r\n\r\nABA");
  }
}

TEST_F(RunTest, ScreenLabelsAreCopiedAndCompactedToo) {
  for (const Edition* e : {&terminal_edition, &windowed_edition}) {
    fresh(*e);
    use_format({.N = 2, .C = 4, .L = 2, .H = 1});
    screen_job({"", "Jo"});
    // Two labels asked for and two copies of each make four, so two rows of two. The empty first
    // line goes and "Jo" moves up, which leaves the second line blank. The question is put once,
    // not once per copy.
    msg.answers = {2};
    with_options("copies=2 compacter=1");
    EXPECT_EQ(run(), "Jo   Jo   \r\n          \r\nJo   Jo   \r\n          \r\n\f");
    EXPECT_EQ(msg.questions, 1);
  }
}

TEST_F(RunTest, CopiesOfAFieldNamedTwiceAreAlike) {
  // A carriage return becomes a blank when the terminal edition cleans a field, and that
  // blank goes when the field is cleaned again: each copy starts from the field as read.
  use_format({.N = 3, .C = 5, .L = 1});
  // Each label is "a", the blank made from the carriage return, the blank between two fields, "a"
  // and one column of filling. A copy that started from the field already cleaned would print "a a
  // " instead.
  delimited_job(dir, "a\r;\n", {"1+1"});
  with_options("copies=3");
  EXPECT_EQ(run(), "a  a a  a a  a \r\n\f");
}

TEST_F(RunTest, AFixedRecordHeaderNamesTheFields) {
  use_format({.N = 1, .C = 10, .L = 1});
  // The widths 5, 3 and 1 add up to the 9 bytes of a record, its line feed included. The header is
  // cut the same way, into "Nom  " and "CP ", so names must match without their trailing blanks
  // and in any case.
  const std::string layout = dir.write("format.def", "5;3;1;\n");
  ASSERT_EQ(open_input(dir.write("data.dat", "Nom  CP \nAbel 123\n"), layout), InputKind::fixed);
  place[1].assign("cp+Nom");
  with_options("entete=1");
  EXPECT_EQ(run(), "123 Abel  \r\n\f");
}

TEST_F(RunTest, AllFiveAtOnce) {
  for (const Edition* e : {&terminal_edition, &windowed_edition}) {
    SCOPED_TRACE(e->windowed ? "tavu" : "tavuunx");
    fresh(*e);
    use_format({.N = 2, .C = 6, .L = 3, .H = 1, .R = 2, .before = "B", .after = "A"});
    // A line is 2 x (6 + 1) = 14 characters. Starting at position 3 leaves the first row blank,
    // and the two copies of the first record fill the second row, so the page changes before
    // "Lux". The empty street lets "Metz" move up, and the street 1 "Bis" is cut to its first 6
    // characters, losing the closing quote.
    delimited_job(dir, "Nom;Rue;Ville\n\"Roy, A\";;Metz\nLux;\"1 \"\"Bis\"\"\";Nancy\n",
                  {"Nom", "Rue", "Ville"});
    with_options("debut=3 copies=2 compacter=1 csv=1 entete=1");
    const std::string blank(14, ' ');
    EXPECT_EQ(run(), "B" + blank + "\r\n" + blank + "\r\n" + blank +
                         "\r\n"
                         "Roy, A Roy, A \r\nMetz   Metz   \r\n" +
                         blank +
                         "\r\n"
                         "ABLux    Lux    \r\n1 \"Bis 1 \"Bis \r\nNancy  Nancy  \r\nABA");
  }
}

TEST_F(RunTest, AlignmentPagesComeBeforeTheBlankPositions) {
  use_format({.N = 2, .C = 2, .L = 1, .H = 1, .R = 1, .P = 1, .before = "B", .after = "A"});
  delimited_job(dir, "x\n", {"1"});
  // Run before the option is set, so that both outputs come from the same job and differ only by
  // debut. The alignment row is the same in both; the blank position appears on the page of labels
  // alone.
  const std::string plain = run();
  with_options("debut=2");
  EXPECT_EQ(run(), "B** ** \r\nAB   x  \r\nABA");
  EXPECT_EQ(plain, "B** ** \r\nABx  \r\nABA");
}

TEST_F(RunTest, AnyFirstPositionWhenPagesHaveNoEnd) {
  use_format({.N = 2, .C = 1, .L = 1});
  delimited_job(dir, "x\n", {"1"});
  // Two across, position 4 is the second of the second row: one row of two blanks, then one blank
  // and the label. With R at 0 there is no last position to compare with, so no number is too high
  // here.
  with_options("debut=4");
  EXPECT_EQ(run(), "  \r\n x\r\n\f");
}

TEST_F(RunTest, AHeaderAloneAndNoDataPrintNoLabelAndNoBlankPosition) {
  use_format({.N = 2, .C = 2, .L = 1});
  // The first data has a header and no record, the second not even a header. Neither may be
  // refused for a missing name, and debut=2 must not start a row when no label follows.
  for (const char* data : {"Nom\n", ""}) {
    delimited_job(dir, data, {"Nom"});
    with_options("entete=1 debut=2");
    EXPECT_EQ(run(), "\f");
    EXPECT_EQ(msg.shown.back(), "     0 etiquettes.\n");
  }
}

// What the run refuses, it refuses before opening the output, which keeps what it held.
struct Refusal {
  const char* what;
  Format format;
  std::string data;
  std::string line;
  std::string options;
  std::string message;
};

// The highest position is N x R: 2 x 2 = 4 refuses 5, and 0 x 2 = 0 refuses even 2. In the third
// case "Nom" is found, so the message names "Pays", without the blanks around it. In the last one
// the quotes make the whole header a single name, "Nom;Rue", which "Rue" alone does not match.
const Refusal kRefusals[] = {
    {"debut past the labels of a page",
     {.N = 2, .C = 3, .L = 1, .R = 2},
     "a\n",
     "1",
     "debut=5",
     "Option debut refusee : 5 (position de 1 a 4 sur la page)"},
    {"debut with no label across",
     {.N = 0, .C = 3, .L = 1, .R = 2},
     "a\n",
     "1",
     "debut=2",
     "Option debut refusee : 2 (position de 1 a 0 sur la page)"},
    {"a name in no header",
     {.N = 1, .C = 3, .L = 1},
     "Nom;Rue\nx;y\n",
     "Nom+ Pays ",
     "entete=1",
     "Champ absent de l'entete : Pays"},
    {"a name in no header of a spreadsheet",
     {.N = 1, .C = 3, .L = 1},
     "\"Nom;Rue\"\nx;y\n",
     "Rue",
     "entete=1 csv=1",
     "Champ absent de l'entete : Rue"},
};

class RefusalTest : public RunTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusalTest, SaysWhyAndPrintsNothing) {
  const Refusal& c = GetParam();
  for (const Edition* e : {&terminal_edition, &windowed_edition}) {
    fresh(*e);
    use_format(c.format);
    delimited_job(dir, c.data, {c.line});
    with_options(c.options);
    // Written to the job's output path before the run, so that an output opened too early would
    // show as an emptied file.
    dir.write("out.prn", "earlier labels");
    EXPECT_EQ(execution(msg), RUN_FAILED);
    // The refusal is the sole message: even the request to wait must not come before it.
    EXPECT_EQ(msg.shown, std::vector<std::string>{c.message});
    EXPECT_EQ(slurp(outputfile), "earlier labels");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return testsupport::case_name(info.param.what); });

}  // namespace
}  // namespace runtest
