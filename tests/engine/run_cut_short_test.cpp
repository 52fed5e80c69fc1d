// A run cut short by its data or its output: a read that fails, a header that cannot be
// read, an output file removed while it is written. None of them may pass for a whole job:
// no label is built from what a failed read left, no page is closed after the failure,
// and the print spooler queues nothing.
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "engine/job/options.h"
#include "engine/run/spooler.h"
#include "run_support.h"

namespace runtest {
namespace {

namespace fs = std::filesystem;

// Records of 16 bytes over five buffers of the reader, so that a read of the data fails
// with labels already out.
std::string many_records() {
  std::string data;
  for (int i = 0; data.size() < 5 * 65536; ++i)
    data += "record;" + std::to_string(100000 + i) + "\n";
  return data;
}

// A spooler on PATH that keeps its input and says it queued the job only once its input
// ended: a spooler stopped before that queues nothing.
class StandInSpooler {
 public:
  explicit StandInSpooler(const Scratch& dir) : dir_(dir), path_(getenv("PATH")) {
    fs::create_directory(dir.path("bin"));
    dir.write("bin/lp", "#!/bin/sh\n/bin/cat > \"" + dir.path("printed") + "\"\necho queued > \"" +
                            dir.path("queued") +
                            "\"\necho \"request id is etiq-42 (1 file(s))\"\n");
    fs::permissions(dir.path("bin/lp"), fs::perms::owner_all);
    ::setenv("PATH", dir.path("bin").c_str(), 1);
  }
  ~StandInSpooler() { ::setenv("PATH", path_.c_str(), 1); }
  bool queued() const { return fs::exists(dir_.path("queued")); }

 private:
  const Scratch& dir_;
  std::string path_;
};

class RunCutShort : public RunTest {
 protected:
  // The labels of the data, one across, each page closed by "[A]", and the output when
  // the nth file operation of the run fails (0: none).
  std::string labels(const std::string& data, long nth, int expected, bool header = false,
                     const char* output = nullptr) {
    fresh(terminal_edition);
    job_options.entete = header;
    if (output) outputfile = output;
    use_format({.N = 1, .C = 20, .L = 1, .R = 4, .after = "[A]"});
    delimited_job(dir, data, {"1+2"});
    if (nth > 0) textfile::inject_fault(nth);
    EXPECT_EQ(execution(msg), expected);
    textfile::clear_faults();
    return fs::exists(outputfile) ? slurp(outputfile) : "no output";
  }
};

TEST_F(RunCutShort, ReadFailureStopsWritingWhereItFailed) {
  const std::string data = many_records();
  const std::string whole = labels(data, 0, RUN_DONE);
  // The output opens, the data rewinds and is read a buffer at a time: the third file
  // operation is its first read, the fourth its second, with labels out already.
  struct Case {
    long nth;
    const char* said;
  };
  for (const Case c : {Case{3, "Err. fichier entree"},
                       Case{4, "Please wait ...\nErr. fichier entree (sortie incomplete)"}}) {
    const std::string cut = labels(data, c.nth, RUN_FAILED);
    EXPECT_EQ(msg.all(), c.said) << c.nth;
    // What reached the file is the whole job's start: no label from a record that the
    // failure cut short, no page closed after it, no final page end.
    ASSERT_LT(cut.size(), whole.size()) << c.nth;
    EXPECT_EQ(whole.substr(0, cut.size()), cut) << c.nth;
    EXPECT_EQ(cut.empty(), c.nth == 3);
  }
}

TEST_F(RunCutShort, HeaderThatCannotBeReadPrintsNothing) {
  // Before the output opens, the header is read from the data's start (rewind, read).
  const std::string out = labels("1;2\nA;B\n", 2, RUN_FAILED, true);
  EXPECT_EQ(out, "no output");
  EXPECT_EQ(msg.all(), "Err. fichier entree");
}

TEST_F(RunCutShort, ReadFailureStopsTheSpoolerBeforeItQueuesTheJob) {
  const std::string data = many_records();
  StandInSpooler lp(dir);
  labels(data, 4, RUN_FAILED, false, "PRN");
  EXPECT_EQ(msg.all(), "Please wait ...\nErr. fichier entree (impression annulee)");
  EXPECT_FALSE(lp.queued());
  // The same job read to its end is queued, and what the spooler answered is passed on.
  labels(data, 0, RUN_DONE, false, "PRN");
  EXPECT_TRUE(lp.queued());
  ASSERT_GE(msg.shown.size(), 2u);
  const auto records = std::count(data.begin(), data.end(), '\n');
  EXPECT_EQ(msg.shown[msg.shown.size() - 2], " " + std::to_string(records) + " etiquettes.\n");
  EXPECT_EQ(msg.shown.back(), "request id is etiq-42 (1 file(s))");
}

// A place whose count question comes once the output is open: the file goes meanwhile.
class RemovingPlace : public FakePlace {
 public:
  std::optional<int16_t> ask_count() override {
    fs::remove(outputfile);
    return 2;
  }
};

TEST_F(RunCutShort, OutputRemovedWhileWrittenIsAFailedOutput) {
  use_format({.N = 1, .C = 5, .L = 1});
  screen_job({"z"});
  RemovingPlace place;
  EXPECT_EQ(execution(place), RUN_FAILED);
  EXPECT_EQ(place.failures, std::vector<int>{ENOENT});
  EXPECT_EQ(place.all().find("etiquettes."), std::string::npos) << "no count";
}

}  // namespace
}  // namespace runtest
