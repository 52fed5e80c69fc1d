// The fault loop on the settings file: loading it and writing it with the 1st, 2nd, 3rd...
// file operation failing (once, or that one and every later one) until it goes through
// clean. A load either gives exactly the job of a clean load or fails with its report;
// a write leaves the old file or the whole new one, with its permissions, and no
// temporary file beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/edition.h"
#include "engine/files/textfile.h"
#include "engine/job/formats.h"
#include "engine/job/job.h"
#include "engine/settings/settings.h"
#include "tests/engine/run_support.h"

namespace {

constexpr long kEnough = 1000;

// Runs attempt(nth, sticky) for nth = 1, 2, ... in both modes until one sees no failure,
// which must come after at least `operations` file operations.
void fault_loop(long operations, const std::function<void(long, bool)>& attempt) {
  for (bool sticky : {false, true}) {
    long nth = 1;
    for (; nth < kEnough; ++nth) {
      SCOPED_TRACE(testing::Message() << "failing operation " << nth << (sticky ? " and on" : ""));
      attempt(nth, sticky);
      const bool fired = textfile::fault_injected();
      textfile::clear_faults();
      if (!fired) break;
    }
    EXPECT_GT(nth, operations) << "the loop stopped before the operation's own file work";
  }
}

// Everything a load puts into the job state.
std::string job_state() {
  std::string s = libelle[0] + '|' + avtpagimp[0] + '|' + aprpagimp[0] + '|' + inputfile + '|' +
                  outputfile + '|' + delimiteur.value_or("-") + '|';
  for (const int16_t* v :
       {etilar, maxcareti, maxligeti, marge, maxintetihor, maxintetiver, maxetipag, maxpagcad})
    s += std::to_string(v[0]) + ';';
  for (int i = 1; i < NPLACE; ++i) s += std::string(place[i].view()) + '|';
  return s;
}

const char* const kJob =
    "[format]\nlibelle=Deux de front\nnbre_en_largeur=2\nnbre_caracteres=10\nnbre_lignes=3\n"
    "marge=1\nespace_horizontal=2\nespace_vertical=1\nnbre_rangee_par_page=2\n"
    "nbre_page_cadrage=0\ninit_debut_page=\\027E\ninit_fin_page=\\012\n\n[fichiers]\n"
    "donnees=adresses.txt\ndelimiteur=;\netiquettes=etiquettes.prn\n\n[presentation]\n"
    "ligne01=2+1\nligne02=3\nligne03=4\n\n[execution]\nnombre=0\n";

class SettingsFaultLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    set_edition(terminal_edition);
    reset_state();
    data = dir.write("adresses.txt", "Marie;12 rue;75011;PARIS;\r\n");
    std::string job = kJob;
    job.replace(job.find("adresses.txt"), 12, data);
    ini = dir.write("job.ini", job);
  }
  void TearDown() override {
    textfile::clear_faults();
    reset_state();
  }
  Loaded load() {
    reset_state();
    inifile = ini;
    testing::internal::CaptureStderr();
    Loaded got = load_settings();
    report = testing::internal::GetCapturedStderr();
    return got;
  }
  runtest::Scratch dir;
  std::string data, ini, report;
};

TEST_F(SettingsFaultLoop, LoadGivesTheWholeJobOrFailsWithItsReport) {
  ASSERT_EQ(load(), Loaded::ready);
  const std::string clean = job_state();
  fault_loop(26, [&](long nth, bool sticky) {  // 13 lookups, each an open and a read
    reset_state();
    inifile = ini;
    textfile::inject_fault(nth, sticky);
    testing::internal::CaptureStderr();
    const Loaded got = load_settings();
    report = testing::internal::GetCapturedStderr();
    if (got == Loaded::ready) {
      EXPECT_EQ(job_state(), clean) << "a load that failed on the way gave another job";
    } else {
      EXPECT_EQ(got, Loaded::failed);
      EXPECT_FALSE(report.empty()) << "a failed load said nothing";
    }
  });
}

TEST_F(SettingsFaultLoop, WriteLeavesTheOldFileOrTheNewOneWithItsPermissions) {
  ASSERT_EQ(load(), Loaded::ready);
  const std::string target = dir.path("saved.ini");
  writefile = target;
  ASSERT_TRUE(write_settings(5));
  const std::string fresh = runtest::slurp(target);
  fault_loop(4, [&](long nth, bool sticky) {  // make, write, sync, close, rename
    dir.write("saved.ini", "old job\r\n");
    ::chmod(target.c_str(), 0640);
    textfile::inject_fault(nth, sticky);
    const bool written = write_settings(5);
    const std::string now = runtest::slurp(target);
    EXPECT_EQ(now, written ? fresh : "old job\r\n");
    struct stat st {};
    ::stat(target.c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    std::size_t files = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path(""))) ++files;
    EXPECT_EQ(files, 3u) << "a temporary file was left";
  });
}

}  // namespace
