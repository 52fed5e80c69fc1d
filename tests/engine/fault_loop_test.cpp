// The fault loop: an operation runs again and again with its 1st, 2nd, 3rd... file
// operation failing (once, or that one and every later one), until it gets through with
// no failure left to inject. After every try the user's files must be as they should: the
// formats file byte for byte the old one or the new one, with its permissions, and no
// temporary file beside it; and a failure must be reported as a failure.
#include <sys/stat.h>

#include <functional>

#include "engine/job/formats.h"
#include "engine_fixture.h"
#include "run_support.h"

namespace {

constexpr long kEnough = 1000;  // far more file operations than any of these makes

struct Try {
  long nth;
  bool sticky;
};

/// Runs attempt for nth = 1, 2, ... in both modes until an attempt sees no failure;
/// returns how many operations the clean attempt made. The attempt prepares its files,
/// then arms the failure with inject_fault(t.nth, t.sticky) before the operation.
long fault_loop(const std::function<void(const Try&)>& attempt) {
  long clean_at = 0;
  for (bool sticky : {false, true}) {
    for (long nth = 1; nth < kEnough; ++nth) {
      SCOPED_TRACE(testing::Message() << "failing operation " << nth << (sticky ? " and on" : ""));
      attempt(Try{nth, sticky});
      if (!textfile::fault_injected()) {
        textfile::clear_faults();
        clean_at = nth - 1;
        break;
      }
      textfile::clear_faults();
    }
  }
  return clean_at;
}

mode_t permissions(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

class FaultLoop : public FormatsFileTest {};

const std::string kOld =
    "Planche A4 3 x 8 (70 x 36 mm);3;32;6;1;3;2;8;1;;;\r\n"
    "Laser;   3;  32;   6;   1;   3;   2;   8;   1;\\027E;\\012;\r\n";
const std::string kNew =
    "Planche A4 3 x 8 (70 x 36 mm) ;   3;  32;   6;   1;   3;   2;   8;   1;;;\r\n"
    "Laser                         ;   3;  32;   6;   1;   3;   2;   8;   1;\\027E;\\012;\r\n"
    "Nouveau                       ;   2;  40;   5;   0;   1;   1;   7;   0;;\\012;\r\n";

TEST_F(FaultLoop, FormatsRewriteLeavesTheOldFileOrTheNewOne) {
  for (const Edition* e : {&terminal_edition, &windowed_edition}) {
    use(*e);
    long operations = fault_loop([&](const Try& t) {
      reset_state();
      write("formats.txt", kOld);
      ::chmod(path("formats.txt").c_str(), 0640);
      textfile::inject_fault(t.nth, t.sticky);
      testing::internal::CaptureStdout();
      testing::internal::CaptureStderr();
      // A formats file that cannot be opened skips the chooser: nothing is rewritten.
      const bool opened = open_formats();
      if (opened) read_formats();
      libelle[0] = "Nouveau";
      etilar[0] = 2, maxcareti[0] = 40, maxligeti[0] = 5, maxintetihor[0] = 1;
      maxintetiver[0] = 1, maxetipag[0] = 7;
      set_page_strings(0, "", "\\012");
      const FormatsSave r =
          opened ? write_formats([] { return std::string("O"); }) : FormatsSave::failed;
      testing::internal::GetCapturedStdout();
      testing::internal::GetCapturedStderr();
      close_formats();
      const std::string now = read("formats.txt");
      EXPECT_TRUE(now == kOld || now == kNew) << now;
      EXPECT_EQ(r == FormatsSave::written, now == kNew)
          << "the result must tell which file is there";
      EXPECT_EQ(permissions(path("formats.txt")), 0640u);
      EXPECT_EQ(files_in_folder(), 1u) << "a temporary file was left";
    });
    // Loading and the rewrite make a good few operations: the loop went through them all.
    EXPECT_GT(operations, 5);
  }
}

class RunFaultLoop : public runtest::RunTest {};

// A run that says it is done has printed everything; one that could not says so.
TEST_F(RunFaultLoop, RunIsCompleteOrReportedAsFailed) {
  const std::string data = "Marie;12 rue;75011;PARIS;\r\nJean;3 place;69002;LYON;\r\n";
  for (const Edition* e : {&terminal_edition, &windowed_edition}) {
    auto job = [&] {
      fresh(*e);
      runtest::use_format({.N = 2,
                           .C = 12,
                           .L = 3,
                           .M = 1,
                           .H = 2,
                           .V = 1,
                           .R = 2,
                           .P = 1,
                           .before = "\\027E",
                           .after = "\\012"});
      runtest::delimited_job(dir, data, {"1", "2", "3+4"});
    };
    job();
    const std::string expected = run();
    ASSERT_FALSE(expected.empty());
    long operations = fault_loop([&](const Try& t) {
      job();
      textfile::inject_fault(t.nth, t.sticky);
      bool saved = false;
      RunSteps steps;
      steps.last = [&saved](long) { return saved = true; };
      const int r = execution(msg, steps);
      const std::string out = runtest::slurp(outputfile);
      if (r == RUN_DONE) {
        EXPECT_EQ(out, expected) << "a run reported done but printed something else";
        EXPECT_TRUE(saved);
      } else {
        EXPECT_EQ(r, RUN_FAILED);
        EXPECT_TRUE(!msg.failures.empty() ||
                    msg.all().find("Err. fichier entree") != std::string::npos)
            << "a failed run said nothing; it showed: " << msg.all();
        EXPECT_FALSE(saved) << "the job was saved after a failed run";
      }
    });
    EXPECT_GT(operations, 2);
  }
}

}  // namespace
