// The Formats step as seen in the job state: what leaving keeps, and what a formats file
// that cannot be rewritten shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/files/textfile.h"
#include "engine/job/formats.h"
#include "engine/job/job.h"
#include "term/formats_screen.h"
#include "tests/support/temp_folder.h"
#include "tests/term/screen_keys.h"

namespace {

using namespace screens;

// Runs the Formats step on queued keys and a captured screen, then checks the job's global arrays
// and the formats file. Slot 0 is the working format that the form fills in; formats loaded from
// the file start at slot 1. step_formats covers the whole step, while wn_format_crea is the form
// alone and returns 0 when finished, -1 when left. As the state is global, SetUp points
// format_name into a temporary folder and TearDown puts it back.
class FormatsStep : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    format_name = dir_.path("formats.txt");
  }
  void TearDown() override {
    // Cleared first, so that a fault still armed after a failed assertion cannot hit the closing
    // below.
    textfile::clear_faults();
    close_formats();
    format_name = "formats.txt";
    ScreenTest::TearDown();
  }
  void write(const std::string& bytes) const {
    // The unnamed stream is closed at the end of the statement, so the bytes are on file before
    // the step reads them; earlier content is replaced.
    std::ofstream(format_name, std::ios::binary) << bytes;
  }
  std::string read() const { return testsupport::slurp(format_name); }
  // Slot 0 made the job's format, as a form run earlier leaves it.
  void working_format_in_use() {
    libelle[0] = "Maison";
    maxcareti[0] = 20;
    maxligeti[0] = 3;
    etilar[0] = 2;
    set_page_strings(0, "\\027E", "\\012");
    FORMAT = 0;
    FORMATS = 1;
  }
  testsupport::TempFolder dir_;  ///< holds the formats file
};

TEST_F(FormatsStep, LeavingTheFormKeepsTheWorkingFormatTheJobUses) {
  working_format_in_use();
  keys.push_back({'x'});  // the key after "Pas de formats dans ..."
  type("Autre");
  type("55");
  type("9", kLeave);
  step_formats();
  EXPECT_EQ(FORMAT, 0);
  EXPECT_EQ(FORMATS, 1);
  EXPECT_EQ(libelle[0], "Maison");
  EXPECT_EQ(maxcareti[0], 20);
  EXPECT_EQ(maxligeti[0], 3);
  EXPECT_EQ(avtpagimp[0], "\\027E");
  // The literal is split because \x1bE would be read as one longer hex escape. The typed \027 is
  // decimal, giving the escape character.
  EXPECT_EQ(avtpage[0], std::optional<std::string>("\x1b"
                                                   "E"));
  EXPECT_EQ(aprpage[0], std::optional<std::string>("\f"));
  EXPECT_NE(screen.find("Pas de formats dans " + format_name + " ..."), std::string::npos);
}

TEST_F(FormatsStep, LeavingTheChooserKeepsTheLoadedFormatTheJobUses) {
  write("Un;1;10;2;0;0;0;1;0;;;\nDeux;1;30;5;0;0;0;1;0;;;\n");
  keys.push_back(kDown);  // Down twice from the creation entry: the second format
  keys.push_back(kDown);
  keys.push_back(kEnter);
  step_formats();
  ASSERT_EQ(FORMAT, 2);
  keys.push_back(kLeave);
  step_formats();
  EXPECT_EQ(FORMAT, 2);
  EXPECT_EQ(FORMATS, 1);
  EXPECT_EQ(pformat, nullptr) << "the formats stream is closed when the step ends";
}

TEST_F(FormatsStep, LeavingTheFirstFormatsStepLeavesItUndoneAndNoSlotMinusOne) {
  write("Un;1;10;2;0;0;0;1;0;;;\n");
  keys.push_back(kLeave);
  step_formats();
  EXPECT_EQ(FORMAT, 0);
  EXPECT_EQ(FORMATS, 0);
}

TEST_F(FormatsStep, AFinishedFormIsTheJobsFormatEvenWhenNotSaved) {
  write("Un;1;10;2;0;0;0;1;0;;;\n");
  keys.push_back(kEnter);  // the creation entry
  for (const char* v : {"Neuf", "40", "6", "1", "0", "0", "2", "10", "0", "\\027&l1O", ""}) type(v);
  type("n");
  step_formats();
  EXPECT_EQ(FORMAT, 0);
  EXPECT_EQ(FORMATS, 1);
  EXPECT_EQ(libelle[0], "Neuf");
  EXPECT_EQ(maxcareti[0], 40);
  EXPECT_EQ(maxligeti[0], 6);
  EXPECT_EQ(marge[0], 2);
  EXPECT_EQ(maxetipag[0], 10);
  EXPECT_EQ(avtpage[0], std::optional<std::string>("\x1b&l1O"));
  EXPECT_EQ(aprpage[0], std::nullopt);
  // Answering n keeps Neuf out of the file, yet the old line comes back in the program's own
  // layout: name padded to 30, numbers to 4, CR LF at the end.
  EXPECT_EQ(read(),
            "Un                            ;   1;  10;   2;   0;   0;   0;   1;   0;;;\r\n");
}

TEST_F(FormatsStep, APageStringLeftEmptyTheSecondTimeGivesNoString) {
  set_page_strings(0, "\\027E", "\\012");
  for (int k = 0; k < 11; ++k) type("");
  type("n");
  EXPECT_EQ(wn_format_crea(), 0);
  EXPECT_EQ(avtpage[0], std::nullopt);
  EXPECT_EQ(aprpage[0], std::nullopt);
}

TEST_F(FormatsStep, EachFieldTakesNoMoreThanItsWidth) {
  const std::string name(31, 'n'), digits = "1234", string(70, 's');
  type(name);
  type(digits);
  for (int k = 3; k <= 9; ++k) type("");
  type(string);
  type(string, kLeave);
  // The form leaves the typed values in slot 0 even when it returns -1; putting the former format
  // back is done in step_formats. One surplus character in each of four fields gives the four
  // bells counted below.
  EXPECT_EQ(wn_format_crea(), -1);
  EXPECT_EQ(libelle[0], name.substr(0, 30));
  EXPECT_EQ(maxcareti[0], 123);
  EXPECT_EQ(avtpagimp[0], string.substr(0, 69));
  EXPECT_EQ(aprpagimp[0], string.substr(0, 69));
  EXPECT_EQ(std::count(screen.begin(), screen.end(), '\a'), 4);
  EXPECT_FALSE(std::filesystem::exists(format_name)) << "leaving writes nothing";
}

// Every file operation of the rewrite failing in turn: the file is the old one or the new
// one, never anything else, and a failure is told on row 20 with the answer awaited.
TEST_F(FormatsStep, ARewriteThatFailsSaysSoAndLeavesTheOldFile) {
  const std::string old =
      "Un                            ;   1;  10;   2;   0;   0;   0;   1;   0;;;\r\n";
  const std::string added =
      "Nouveau                       ;   1;  12;   3;   0;   0;   0;   1;   0;;;\r\n";
  bool completed = false;
  int failures = 0;
  // Each round fails a later operation, until one round meets no fault and completes. Needing more
  // than 40 rounds fails the test.
  for (long nth = 1; nth <= 40 && !completed; ++nth) {
    write(old);
    reset_state();
    ASSERT_TRUE(open_formats());
    read_formats();
    // A failed write asks for one more key than a good one, so the queue cannot hold a fixed
    // number.
    enter_when_out = true;
    for (const char* v : {"Nouveau", "12", "3", "1", "0", "0", "0", "1", "0", "", ""}) type(v);
    type("O");
    screen.clear();
    // Armed after the file is opened and read, so the count starts with the form's own operations.
    textfile::inject_fault(nth);
    EXPECT_EQ(wn_format_crea(), 0);
    textfile::clear_faults();
    close_formats();
    const bool told = screen.find("\x1b[20;3HErreur ecriture fichier formats") != std::string::npos;
    const std::string now = read();
    if (told) {
      EXPECT_EQ(now, old) << nth;
      ++failures;
    } else {
      EXPECT_EQ(now, old + added) << nth;
      completed = true;
    }
    keys.clear();
  }
  EXPECT_TRUE(completed);
  // Guards against a fault that is not reached: the first round would then complete and prove
  // nothing.
  EXPECT_GT(failures, 2);
}

}  // namespace
