// A rewrite of the formats file killed at the worst moment: the new text is whole in its
// temporary file and the rename has not happened. A child process does the rewrite
// under a seccomp filter that kills it at its rename call, exactly there; the user's
// file must be the old one, byte for byte, and the next rewrite must work as usual and
// clear the killed one's temporary file away.
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <csignal>
#include <cstddef>

#include "engine/job/formats.h"
#include "engine_fixture.h"

namespace {

// Installs a filter that kills the process at its first rename of any kind.
bool die_at_rename() {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_rename, 3, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
  };
  sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

constexpr int kNoFilter = 77;  // the child could not install the filter

class KilledRewrite : public FormatsFileTest {
 protected:
  /// Loads the formats file and rewrites it with slot 0 appended.
  static FormatsSave load_and_rewrite() {
    if (!open_formats()) return FormatsSave::failed;
    read_formats();
    libelle[0] = "Nouveau";
    etilar[0] = 2;
    return write_formats([] { return std::string("O"); });
  }
};

TEST_F(KilledRewrite, OldFileIsIntactAndTheNextRewriteWorks) {
  const std::string old = "Ancien;1;2;3;4;5;6;7;8;\\027E;;\r\n";
  write("formats.txt", old);
  std::fflush(nullptr);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!die_at_rename()) ::_exit(kNoFilter);
    load_and_rewrite();
    ::_exit(0);  // not reached: the rename kills the process
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  if (WIFEXITED(status) && WEXITSTATUS(status) == kNoFilter)
    GTEST_SKIP() << "seccomp filters are not allowed here";
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child was to die at its rename";
  EXPECT_EQ(WTERMSIG(status), SIGSYS);
  EXPECT_EQ(read("formats.txt"), old);

  // The killed process left its whole temporary file; the user's file is untouched and
  // the next rewrite replaces it as usual, and removes what the killed one left.
  ASSERT_EQ(files_in_folder(), 2u);
  EXPECT_EQ(load_and_rewrite(), FormatsSave::written);
  close_formats();
  const std::string now = read("formats.txt");
  EXPECT_EQ(now.rfind("Ancien                        ;   1;", 0), 0u) << now;
  EXPECT_NE(now.find("Nouveau"), std::string::npos);
  EXPECT_EQ(files_in_folder(), 1u) << "the killed rewrite's temporary file is still there";
}

}  // namespace
