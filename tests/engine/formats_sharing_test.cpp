// One formats file shared by programs running at the same time, tavuunx and tavu alike:
// a rewrite writes what the file holds when it writes, plus the new format, so no format
// that another program added meanwhile is lost, whatever the answer to the question.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/job/formats.h"
#include "engine_fixture.h"

namespace {

/// The writer's line of a format of one label of 30 by 2, named name.
std::string line_of(const std::string& name) {
  char text[128];
  std::snprintf(text, sizeof text, "%-30.30s;   1;  30;   2;   0;   0;   0;   0;   0;;;\r\n",
                name.c_str());
  return text;
}

/// Fills the working slot with the format line_of(name) describes.
void new_format(const std::string& name) {
  libelle[0] = name;
  etilar[0] = 1, maxcareti[0] = 30, maxligeti[0] = 2;
}

std::function<std::string()> answer(const std::string& a) {
  return [a] { return a; };
}

class SharedFormats : public FormatsFileTest {};

// The chooser's table is loaded, then another program adds a format; answering either
// way keeps it.
TEST_F(SharedFormats, RewriteKeepsWhatAnotherProgramAddedSinceTheLoad) {
  for (const Edition* e : {&terminal_edition, &windowed_edition}) {
    for (const std::string yes_or_no : {"O", "N"}) {
      SCOPED_TRACE(yes_or_no + (e->windowed ? " tavu" : " tavuunx"));
      use(*e);
      write("formats.txt", line_of("Ancien"));
      ASSERT_TRUE(open_formats());
      ASSERT_EQ(read_formats(), 1);
      write("formats.txt", line_of("Ancien") + line_of("Autre"));
      new_format("Nouveau");
      EXPECT_EQ(write_formats(answer(yes_or_no)), FormatsSave::written);
      close_formats();
      EXPECT_EQ(read("formats.txt"), line_of("Ancien") + line_of("Autre") +
                                         (yes_or_no == "O" ? line_of("Nouveau") : ""));
    }
  }
}

// Sixteen programs, half of each edition, all load the same file, then all add their
// own format at once: every one of them is in the file afterwards.
TEST_F(SharedFormats, ProgramsAddingAtOnceLoseNoFormat) {
  constexpr int kPrograms = MAX_FORMATS - 1;
  write("formats.txt", line_of("Ancien"));
  int ready[2], go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  std::fflush(nullptr);
  std::vector<pid_t> programs;
  for (int k = 0; k < kPrograms; ++k) {
    const pid_t pid = ::fork();
    if (pid < 0) break;
    if (pid == 0) {
      ::close(ready[0]);
      ::close(go[1]);
      use(k % 2 ? windowed_edition : terminal_edition);
      const bool loaded = open_formats() && read_formats() == 1;
      new_format("Fmt " + std::to_string(k));
      // Every program has its table before any of them writes.
      char c = 'x';
      const bool waited = ::write(ready[1], &c, 1) == 1 && ::read(go[0], &c, 1) == 0;
      const bool written = write_formats(answer("O")) == FormatsSave::written;
      ::_exit(loaded && waited && written ? 0 : 1);
    }
    programs.push_back(pid);
  }
  ::close(ready[1]);
  ::close(go[0]);
  int loaded = 0;
  for (char c; loaded < kPrograms && ::read(ready[0], &c, 1) == 1;) ++loaded;
  ::close(go[1]);  // all go at once
  ::close(ready[0]);
  for (pid_t pid : programs) {
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  ASSERT_EQ(static_cast<int>(programs.size()), kPrograms);
  ASSERT_EQ(loaded, kPrograms);

  ASSERT_TRUE(open_formats());
  ASSERT_EQ(read_formats(), kPrograms + 1);
  EXPECT_EQ(libelle[1], line_of("Ancien").substr(0, 30));
  std::vector<std::string> added(libelle + 2, libelle + 2 + kPrograms), expected;
  for (int k = 0; k < kPrograms; ++k)
    expected.push_back(line_of("Fmt " + std::to_string(k)).substr(0, 30));
  std::sort(added.begin(), added.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(added, expected);
  EXPECT_EQ(files_in_folder(), 1u) << "a temporary file was left";
}

}  // namespace
