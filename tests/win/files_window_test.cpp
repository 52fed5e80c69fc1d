// The files window of tavu.
#include "win/files_window.h"

#include "tests/win/win_fixture.h"
#include "win/kit/kit.h"

namespace {

// Each test queues its keys first, then runs the window to its end in one call, and afterwards
// checks the job's globals and the screens recorded as each key was awaited. Screen n is what
// stood there when key n was asked for, counting from 0, so an index follows from the length of
// what was typed.
class FilesWindow : public WinTest {
 protected:
  // The window at the fIchiers item's place, with a layout path or none.
  void files(const std::optional<std::string>& layout = std::nullopt) {
    // Row 5, column 2 is where the text starts; the frame lies one cell outside, with its corner
    // at row 4, column 1.
    EXPECT_EQ(mn_fichiers(1, 5, 2, layout), 0);
  }
};

TEST_F(FilesWindow, EmptyInputNameIsTheScreen) {
  delimiteur = "#";
  line("");
  line("sortie.prn");
  files();
  EXPECT_EQ(inputfile, "ECRAN");
  EXPECT_EQ(outputfile, "sortie.prn");
  EXPECT_EQ(delimiteur, std::string("#")) << "untouched";
  EXPECT_EQ(FIXED, 0);
  EXPECT_FALSE(pinput);
  // The first Enter is key 0, so screen 1 is the wait for the second field. Column 22 is the
  // text's column 2 plus the 20 characters of "Fichier de sortie : ".
  EXPECT_EQ(screen_at(1).cursor_row, 6) << "straight to the output name";
  EXPECT_EQ(screen_at(1).cursor_col, 22);
  EXPECT_EQ(keys_left(), 0u);
}

TEST_F(FilesWindow, TheWindowAtItsPlace) {
  line("");
  line("");
  files();
  EXPECT_EQ(text(4, 1, 1, 0), "\xda");
  EXPECT_EQ(text(4, 77, 1, 0), "\xbf");
  EXPECT_EQ(text(8, 1, 1, 0), "\xc0");
  EXPECT_NE(text(4, 1, 77, 0).find(" Fichiers "), std::string::npos);
  EXPECT_EQ(screen_at(0).at(4, 35).attr, 112) << "the title";
  // The literal is broken before the e because a hex escape would take that letter as another
  // digit.
  EXPECT_EQ(text(5, 2, 60, 0),
            "Fichier d'entr\x82"
            "e  :                            D\x82"
            "limiteur : ");
  EXPECT_EQ(text(6, 2, 20, 0), "Fichier de sortie : ");
  EXPECT_EQ(screen_at(0).cursor_row, 5);
  EXPECT_EQ(screen_at(0).cursor_col, 22);
  EXPECT_EQ(text(5, 2, 60), std::string(60, ' ')) << "gone afterwards";
}

TEST_F(FilesWindow, DelimitedRecordsAskForTheDelimiter) {
  write("adresses.txt", "a;b;c\n");
  line(at("adresses.txt").substr(0, 0) + "adresses.txt");
  line(";");
  line("out.txt");
  // The name typed is relative, so the directory must change before the window opens the file.
  std::filesystem::current_path(dir);
  files();
  EXPECT_EQ(inputfile, "adresses.txt");
  EXPECT_TRUE(pinput);
  EXPECT_EQ(FIXED, 0);
  EXPECT_EQ(delimiteur, std::string(";"));
  // Twelve characters and Enter are keys 0 to 12, so screen 13 is the first one waiting for the
  // delimiter.
  EXPECT_EQ(screen_at(13).cursor_col, 62) << "the delimiter at column 60";
  EXPECT_EQ(outputfile, "out.txt");
}

TEST_F(FilesWindow, EmptyDelimiterIsKeptEmpty) {
  std::filesystem::current_path(dir);
  write("ecran", "x\n");
  line("ecran");  // lower case: a file name
  line("");
  line("o");
  files();
  EXPECT_EQ(inputfile, "ecran");
  EXPECT_TRUE(pinput);
  EXPECT_EQ(delimiteur, std::string(""));
}

TEST_F(FilesWindow, AMissingDataFileIsReportedOnTheLastRow) {
  std::filesystem::current_path(dir);
  line("absent.txt");
  line("out.txt");
  files();
  EXPECT_FALSE(pinput);
  EXPECT_EQ(text(7, 2, 17, 11), "Pas de fichier...");
  EXPECT_EQ(screen_at(11).cursor_row, 6) << "no delimiter asked: the output name";
  EXPECT_EQ(outputfile, "out.txt");
}

TEST_F(FilesWindow, ALayoutFileMakesFixedRecords) {
  std::filesystem::current_path(dir);
  write("fixe.dat", "0123456789");
  write("format.def", "4;6;\r\n");
  line("fixe.dat");
  line("out.txt");
  files(at("format.def"));
  EXPECT_EQ(FIXED, 1);
  // The count comes to one more than the two widths given in the layout.
  EXPECT_EQ(nbrechamp, 3);
  EXPECT_EQ(lc[1], 4);
  EXPECT_EQ(lc[2], 6);
  EXPECT_EQ(keys_left(), 0u) << "no delimiter asked";
}

TEST_F(FilesWindow, AMissingOrEmptyLayoutFileMakesDelimitedRecords) {
  std::filesystem::current_path(dir);
  write("fixe.dat", "0123456789");
  for (std::string layout : {at("absent.def"), std::string("/dev/null")}) {
    SCOPED_TRACE(layout);
    // Set to the wrong value on each pass, so that the 0 expected below must come from the call.
    FIXED = 1;
    line("fixe.dat");
    line(",");
    line("out.txt");
    files(layout);
    EXPECT_EQ(FIXED, 0);
    EXPECT_EQ(delimiteur, std::string(","));
    EXPECT_EQ(keys_left(), 0u);
  }
}

TEST_F(FilesWindow, NamesTakeNineteenCharactersAndTheDelimiterOne) {
  std::filesystem::current_path(dir);
  const std::string name(19, 'n');
  write(name, "x\n");
  line(name + "X");
  line(";;");
  line(std::string(21, 's'));
  files();
  EXPECT_EQ(inputfile, name);
  EXPECT_EQ(delimiteur, std::string(";"));
  EXPECT_EQ(outputfile, std::string(19, 's'));
  // One beep for the X after nineteen characters, one for the second semicolon, two for the last
  // two of the 21 s.
  EXPECT_EQ(shown_.beeps, 1 + 1 + 2);
}

TEST_F(FilesWindow, KeysWithoutCharacterEndAnEntryAsEnter) {
  type({keys::f1});
  type_text("o");
  type({keys::up});
  files();
  EXPECT_EQ(inputfile, "ECRAN");
  EXPECT_EQ(outputfile, "o");
}

TEST_F(FilesWindow, AKitFailureEndsTheProgramWithItsReport) {
  // Text starting on row 24 leaves no room for the frame below it. The exit happens in a child
  // process, so the other tests still run.
  EXPECT_EXIT(mn_fichiers(1, 24, 2, std::nullopt), testing::ExitedWithCode(WN_BAD_PLACE),
              "^tavu: b_wnerr = 3 in line [0-9]+$");
}

}  // namespace
