// scredraw: the whole screen sent again after something else wrote to the terminal.
#include "kit_fixture.h"

namespace {

// A display that records how it was asked to draw.
class ForgettingDisplay : public Display {
 public:
  void show(const Frame& frame) override {
    // The flag is read and then cleared, so one forget affects exactly one show.
    shows.push_back(forgot ? "whole" : "changes");
    forgot = false;
    last = frame;
  }
  void beep() override {}
  void forget() override { forgot = true; }
  std::vector<std::string> shows;
  bool forgot = false;
  Frame last;
};

TEST(Scredraw, TheNextShowDrawsEverythingAndShowsTheSameScreen) {
  auto owned = std::make_unique<ForgettingDisplay>();
  // The desk takes ownership of the display, so a plain pointer is kept for inspecting it. It is
  // valid until the desk is reset.
  ForgettingDisplay* display = owned.get();
  std::deque<BiosKey> none;
  desk_reset(std::make_unique<ScriptKeys>(&none), std::move(owned));
  WINDOW* w = wncreate(2, 10, 31);
  ASSERT_TRUE(wndsplay(w, WHERE{1, 0, 3, 3}, BORDER{65, 3, 0, "T", 112}));
  const Frame before = desk_compose();
  // Drops the shows caused by displaying the window, leaving just the one from scredraw.
  display->shows.clear();
  EXPECT_EQ(scredraw(), 0);
  EXPECT_EQ(display->shows, (std::vector<std::string>{"whole"}));
  EXPECT_EQ(display->last, before);
  wnprintf("x");
  EXPECT_EQ(display->shows.back(), "changes") << "only once";
  // The key source holds the address of a local queue, so it is released before the test ends.
  desk_reset(nullptr, nullptr);
}

TEST(Scredraw, BeforeAnythingIsDrawnTheTerminalIsLeftAlone) {
  desk_reset(nullptr, nullptr);
  // Succeeds with nothing to redraw, and must not create a display as a side effect.
  EXPECT_EQ(scredraw(), 0);
  EXPECT_FALSE(desk().display) << "the terminal was not taken";
}

}  // namespace
