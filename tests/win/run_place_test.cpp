// The printing run of tavu talking at its message place, row 8 of the main menu window.
#include "win/run_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/job/options.h"
#include "engine/records/input.h"
#include "tests/win/win_fixture.h"
#include "win/kit/kit.h"
#include "win/menu_window.h"

namespace {

class MenuPlace : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    // Until this line msg has no window, so a test can show or ask something there only once the
    // menu has been created.
    msg = MenuMessagePlace(create_main_menu(1), 1);
  }
  // The message place on the screen: screen row 9, from column 2.
  std::string message(int count, int n = -1) const { return text(9, 2, count, n); }
  // A job of screen labels, one format of one label a row, one line.
  void screen_job(const std::string& output) {
    // The format goes in slot 0. The count is left out, so a test that gets as far as printing
    // queues it with line().
    FORMAT = 0;
    etilar[0] = 1;
    maxcareti[0] = 10;
    maxligeti[0] = 1;
    maxetipag[0] = 10;
    inputfile = "ECRAN";
    champ[1].assign("Bonjour");
    ::place[1].assign("1");
    outputfile = output;
  }
  MenuMessagePlace msg{nullptr, 1};
};

TEST_F(MenuPlace, ShowsAtRowEightColumnOneOfTheMenuWindow) {
  msg.show("Please wait ...");
  EXPECT_EQ(message(15), "Please wait ...");
  EXPECT_EQ(desk_compose().at(9, 2).attr, 29) << "the menu's output attribute";
}

TEST_F(MenuPlace, TheCountIsAskedAfterNombresAndAskedAgainInAClearedField) {
  line("0");
  line("3");
  screen_job(at("ecran.prn"));
  EXPECT_EQ(execution(msg, {}), RUN_DONE);
  EXPECT_EQ(message(9, 0), "Nombres :");
  // The nine characters of the prompt start at column 2, so the answer starts at 11.
  EXPECT_EQ(screen_at(0).cursor_col, 11);
  // 0 and its Enter are keys 0 and 1, so key 2 is the first one after the refusal.
  EXPECT_EQ(message(14, 2), "Nombres :     ") << "the refused count is gone";
  EXPECT_EQ(message(18), "     3 \x82tiquettes.");
  std::optional<std::string> out = read("ecran.prn");
  ASSERT_TRUE(out);
  EXPECT_EQ(out->substr(0, 9), "Bonjour  ");
}

TEST_F(MenuPlace, TheCountTakesFourCharacters) {
  line("12345");
  EXPECT_EQ(msg.ask_count(), std::optional<int16_t>(1234));
  // Four digits fill the field; the fifth only beeps.
  EXPECT_EQ(shown_.beeps, 1);
}

TEST_F(MenuPlace, AnOutputThatCannotBeOpenedIsSaidAtThePlace) {
  screen_job(dir.string());  // a folder cannot be written as a file
  line("2");
  EXPECT_EQ(execution(msg, {}), RUN_FAILED);
  EXPECT_EQ(message(17), "Erreur sortie ...");
  // A scrolled menu would have moved Format off row 2.
  EXPECT_EQ(text(2, 0, 22), "\xba Format             \xba") << "the menu did not scroll";
}

TEST_F(MenuPlace, ARefusalIsSaidInAWindowOfItsOwnUntilAKey) {
  screen_job(at("ecran.prn"));
  job_options.debut = 20;  // a page holds 10 labels
  // The one key queued closes the refusal, so the run ends without asking for a count.
  type({keys::enter});
  EXPECT_EQ(execution(msg, {}), RUN_FAILED);
  const std::string said = "Option debut refusee : 20 (position de 1 a 10 sur la page)";
  EXPECT_EQ(text(13, 2, static_cast<int>(said.size()), 0), said);
  EXPECT_NE(text(13, 2, static_cast<int>(said.size())), said) << "gone after the key";
  EXPECT_EQ(text(2, 0, 22), "\xba Format             \xba") << "the menu did not scroll";
  // No file at all, unlike the rewind failure below, where the output already exists and stays
  // empty.
  EXPECT_FALSE(read("ecran.prn")) << "nothing printed";
  EXPECT_EQ(keys_left(), 0u);
}

TEST_F(MenuPlace, ADataFileThatCannotBeRewoundEndsTheRunWithItsMessage) {
  const std::string fifo = at("tube");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int keep = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);  // so that opening it never waits
  ASSERT_GE(keep, 0);
  // The Files step refuses it; a run handed one all the same refuses it too.
  ASSERT_EQ(open_input(fifo, std::nullopt), InputKind::not_opened);
  screen_job(at("sortie.prn"));
  inputfile = fifo;
  ALECRAN = 0;
  pinput = textfile::Reader::open(fifo, textfile::Mode::text);
  delimiteur = ";";
  EXPECT_EQ(execution(msg, {}), RUN_FAILED);
  EXPECT_EQ(message(19), "Err. fichier entree");
  EXPECT_EQ(read("sortie.prn"), std::string()) << "nothing printed";
  ::close(keep);
}

}  // namespace
