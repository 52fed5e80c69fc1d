// The printing run's answers to counts, outputs and format values it cannot take as
// they come: nothing wraps, nothing overruns, nothing loops, and a failure is reported.
#include <cerrno>

#include "run_support.h"
#include "tests/support/case_name.h"

namespace runtest {
namespace {

using RunFaultTest = RunTest;

// Splits a run's output into its printed lines (CR LF ends a line).
std::vector<std::string> lines_of(const std::string& out) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  // Text after the last CR LF is left out, such as the closing form feed: "a\r\nb\r\n\f" gives a
  // and b.
  for (std::size_t end; (end = out.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(out.substr(at, end - at));
  return lines;
}

// A million is far beyond the 32767 a 16-bit count can hold. Each label prints as x, CR and LF,
// three bytes, and one form feed ends the run, hence 3000001 bytes.
TEST_F(RunFaultTest, CountOfAMillionLabelsDoesNotWrap) {
  use_format({.N = 1, .C = 1, .L = 1});
  std::string data;
  for (int i = 0; i < 1000000; ++i) data += "x\n";
  delimited_job(dir, data, {"1"});
  long saved = -1;
  // The last step receives the count as a long; the comma expression stores it, then returns true
  // so that the run succeeds.
  std::string out = run({.argument = {}, .last = [&](long n) { return saved = n, true; }});
  EXPECT_EQ(out.size(), 3u * 1000000 + 1);
  EXPECT_EQ(msg.shown.back(), "1000000 etiquettes.\n");
  EXPECT_EQ(saved, 1000000);
}

// The answers are used in order: 0 and -4 are turned down, 3 is taken, which makes three questions
// and three labels.
TEST_F(RunFaultTest, RefusedCountIsAskedAgainAtTheKeyboard) {
  use_format({.N = 1, .C = 1, .L = 1});
  screen_job({"z"});
  msg.answers = {0, -4, 3};
  EXPECT_EQ(run(), "z\r\nz\r\nz\r\n\f");
  EXPECT_EQ(msg.questions, 3);
}

// Away from the keyboard a count below one is not asked again: one question, then a run that ends
// normally with zero labels. The starred line asked for by R and P still comes out, but the
// record's z never does.
TEST_F(RunFaultTest, BatchCountBelowOnePrintsNothing) {
  for (int16_t count : {0, -1, -32768}) {
    SCOPED_TRACE(count);
    fresh(terminal_edition);
    use_format({.N = 1, .C = 1, .L = 1, .R = 1, .P = 1});
    screen_job({"z"});
    msg.at_keyboard = false;
    msg.answers = {count};
    EXPECT_EQ(run(), "*\r\n\f");
    EXPECT_EQ(msg.questions, 1);
    EXPECT_EQ(msg.all(), "     0 etiquettes.\n");
  }
}

// No answer is queued and nobody is at the keyboard, so the run has no count to work with and must
// fail with nothing printed.
TEST_F(RunFaultTest, CountThatCannotBeHadEndsTheRun) {
  use_format({.N = 1, .C = 1, .L = 1});
  screen_job({"z"});
  msg.at_keyboard = false;
  EXPECT_EQ(execution(msg), RUN_FAILED);
  EXPECT_EQ(slurp(outputfile), "");
}

// The folder does not exist, so opening gives ENOENT. The count of 2 stands ready but is never
// asked for: the output is opened before the question, and the last step is not reached either.
TEST_F(RunFaultTest, OutputThatCannotBeOpenedIsReportedAndNothingRuns) {
  use_format({.N = 1, .C = 1, .L = 1});
  screen_job({"z"});
  msg.answers = {2};
  outputfile = dir.path("no/such/folder");
  bool saved = false;
  EXPECT_EQ(execution(msg, {.argument = {}, .last = [&](long) { return saved = true; }}),
            RUN_FAILED);
  EXPECT_EQ(msg.failures, std::vector<int>{ENOENT});
  EXPECT_EQ(msg.questions, 0);
  EXPECT_TRUE(msg.shown.empty());
  EXPECT_FALSE(saved);
}

// The output is matched by the file it leads to, not by its spelling: a ./ path, a hard link and a
// symbolic link to the data file are all refused. The contents are read back after each refusal,
// since opening the output for writing would already have emptied the file.
TEST_F(RunFaultTest, OutputThatIsAJobFileIsRefusedBeforeItIsEmptied) {
  for (const Edition* e : {&terminal_edition, &windowed_edition}) {
    SCOPED_TRACE(e->windowed);
    fresh(*e);
    use_format({.N = 1, .C = 4, .L = 1});
    delimited_job(dir, "ab;c\n", {"1"});
    const std::string data = dir.path("data.txt");
    const std::string formats = "F;1;4;1;0;0;0;0;0;;;\r\n";
    format_name = dir.write("formats.txt", formats);
    formatfile = dir.write("format.def", "4;\n");
    inifile = dir.write("job.ini", "[format]\n");
    writefile = dir.path("saved.ini");  // not yet made: the run's last step makes it
    // Creating a link fails when its name is already taken, so links left by the first edition's
    // pass are removed before the second makes its own.
    std::filesystem::remove(dir.path("hard.txt"));
    std::filesystem::remove(dir.path("soft.txt"));
    std::filesystem::create_hard_link(data, dir.path("hard.txt"));
    std::filesystem::create_symlink(data, dir.path("soft.txt"));
    // The folder must exist for sub/../saved.ini to lead anywhere; it names the settings file to
    // be saved, which is not on disk and so can only be recognised by its path.
    std::filesystem::create_directories(dir.path("sub"));
    for (std::string out :
         {data, dir.path("./data.txt"), dir.path("hard.txt"), dir.path("soft.txt"), *formatfile,
          format_name, *inifile, *writefile, dir.path("sub/../saved.ini")}) {
      SCOPED_TRACE(out);
      outputfile = out;
      msg = FakePlace();
      bool saved = false;
      EXPECT_EQ(execution(msg, {.argument = {}, .last = [&](long) { return saved = true; }}),
                RUN_FAILED);
      EXPECT_EQ(msg.all(), e->output_is_job_file);
      EXPECT_FALSE(saved);
      EXPECT_EQ(slurp(data), "ab;c\n");
      EXPECT_EQ(slurp(format_name), formats);
      EXPECT_EQ(slurp(*formatfile), "4;\n");
      EXPECT_EQ(slurp(*inifile), "[format]\n");
      EXPECT_FALSE(std::filesystem::exists(*writefile));
    }
    // A device is never one of them, even when a job file names it too; nor is a new file.
    writefile.reset();
    for (std::string out : {std::string("/dev/null"), dir.path("out.prn")}) {
      outputfile = out;
      formatfile = "/dev/null";
      msg = FakePlace();
      EXPECT_EQ(execution(msg), RUN_DONE) << out;
    }
  }
  // The name pointed into this test's own folder, so it is put back for whatever runs next.
  format_name = "formats.txt";
}

// /dev/full opens normally but fails its writes with ENOSPC, so the fault shows only once printing
// is under way, after the waiting message. It must be reported once, with neither the label count
// nor the last step following.
TEST_F(RunFaultTest, FullDeviceStopsTheRunWithoutCountOrSettings) {
  // Enough alignment pages to run for ages if the run went on after the first failure.
  use_format({.N = 3, .C = 35, .L = 5, .V = 1, .R = 32767, .P = 32767, .before = "[B]"});
  screen_job({"a", "b", "c", "d", "e"});
  msg.answers = {100};
  outputfile = "/dev/full";
  bool saved = false;
  EXPECT_EQ(execution(msg, {.argument = {}, .last = [&](long) { return saved = true; }}),
            RUN_FAILED);
  EXPECT_EQ(msg.failures, std::vector<int>{ENOSPC});
  EXPECT_EQ(msg.all(), "Please wait ...\n");
  EXPECT_FALSE(saved);
}

TEST_F(RunFaultTest, DataFileThatCannotBePositionedEndsBeforePrinting) {
  use_format({.N = 1, .C = 1, .L = 1, .R = 1, .P = 1});
  delimited_job(dir, "a\n", {"1"});
  textfile::inject_fault(2);  // the output opens; putting the data file back fails
  EXPECT_EQ(execution(msg), RUN_FAILED);
  EXPECT_EQ(msg.all(), "Err. fichier entree");
  EXPECT_EQ(slurp(outputfile), "");
}

// The last step runs after the output is complete and the count is shown, so its false changes
// only the result: the label and its count stay.
TEST_F(RunFaultTest, FailedLastStepFailsTheRunAfterTheLabels) {
  use_format({.N = 1, .C = 1, .L = 1});
  screen_job({"z"});
  msg.answers = {1};
  EXPECT_EQ(execution(msg, {.argument = {}, .last = [](long) { return false; }}), RUN_FAILED);
  EXPECT_EQ(slurp(outputfile), "z\r\n\f");
  EXPECT_EQ(msg.shown.back(), "     1 etiquettes.\n");
}

struct OddFormat {
  const char* what;
  Format f;
  std::size_t lines;    // printed lines expected, empty ones included
  std::size_t longest;  // length of the longest printed line
};

// RunTest is already a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class OddFormatTest : public RunTest, public ::testing::WithParamInterface<OddFormat> {};

TEST_P(OddFormatTest, StaysInsideTheRowBuffersAndEnds) {
  const OddFormat& c = GetParam();
  use_format(c.f);
  delimited_job(dir,
                "Dupont;12 rue des Lilas;75011;Paris\nMartin;3 place Bellecour;69002;Lyon\n"
                "Durand;8 bd Victor Hugo;06000;Nice\n",
                {"1", "2", "3+4", "4", "99", "-3", "1+2+3+4"});
  // The field list is awkward as well: 99 lies beyond the four fields of a record and -3 is
  // negative, so each format is also tried with columns that do not exist.
  std::string out = run();
  std::vector<std::string> lines = lines_of(out);
  EXPECT_EQ(lines.size(), c.lines);
  std::size_t longest = 0;
  for (auto& l : lines) longest = std::max(longest, l.size());
  EXPECT_EQ(longest, c.longest);
  EXPECT_EQ(out.back(), '\f');
}

// Three records printed two across make two rows. With 5 columns and a gap of -3, the second label
// starts at column 2 and ends at 7, the longest line of the last case. Three labels of 200 columns
// would need 600, and the row is cut to 254. With no label across, or negative lines per label, no
// line is printed and only the form feed remains.
INSTANTIATE_TEST_SUITE_P(
    Values, OddFormatTest,
    ::testing::Values(
        OddFormat{"row wider than a buffer", {.N = 3, .C = 200, .L = 1}, 1, 254},
        OddFormat{"huge values", {.N = 32767, .C = 32767, .L = 2, .M = 32767, .H = 32767}, 2, 254},
        OddFormat{"more lines than the stores", {.N = 2, .C = 5, .L = 40}, 58, 10},
        OddFormat{"no label across", {.N = 0, .C = 5, .L = 2}, 0, 0},
        OddFormat{"negative labels across", {.N = -2, .C = 5, .L = 2}, 0, 0},
        OddFormat{"no line per label", {.N = 1, .C = 5, .L = 0, .V = 1}, 3, 0},
        OddFormat{"negative lines per label", {.N = 1, .C = 5, .L = -7}, 0, 0},
        OddFormat{"no width", {.N = 2, .C = 0, .L = 1, .M = 2, .H = 1}, 2, 4},
        OddFormat{"negative width", {.N = 2, .C = -5, .L = 1, .M = 2}, 2, 2},
        OddFormat{
            "negative gaps", {.N = 2, .C = 5, .L = 1, .H = -3, .V = -1, .R = -1, .P = -1}, 2, 7}),
    [](const auto& info) { return testsupport::case_name(info.param.what); });

// Both records share one row of 254 characters. The 200 A and the field a take 201, leaving room
// for 53 of the 200 B; the rest of the first label and the whole second label are dropped, not
// carried to another line.
TEST_F(RunFaultTest, LongAttributeStringsAreCutAtTheBuffersEnd) {
  use_format({.N = 2, .C = 10, .L = 1});
  delimited_job(dir, "a;b\nc;d\n", {"1+2"});
  attr[1] = attr[2] = '1';
  avtchamp[1] = std::string(200, 'A');
  aprchamp[1] = std::string(200, 'B');
  std::string out = run();
  EXPECT_EQ(lines_of(out),
            std::vector<std::string>{std::string(200, 'A') + "a" + std::string(53, 'B')});
}

}  // namespace
}  // namespace runtest
