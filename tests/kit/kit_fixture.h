#pragma once
// A kit with a scripted keyboard and a display that only records, so tests never touch
// the terminal.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "win/kit/desk.h"
#include "win/kit/kit.h"

/// Keys handed out in order; none once the script is spent.
using ScriptKeys = QueuedKeys;

/// Counts what the kit sent.
struct Shown {
  int frames = 0;  ///< screens shown
  int beeps = 0;   ///< bells rung
};

/// Records the screens and bells.
class RecordingDisplay : public Display {
 public:
  explicit RecordingDisplay(Shown* shown) : shown_(shown) {}
  void show(const Frame&) override { ++shown_->frames; }
  void beep() override { ++shown_->beeps; }

 private:
  Shown* shown_;
};

namespace keys {
inline constexpr BiosKey enter{13, 28}, escape{27, 1}, space{32, 57}, tab{9, 15}, backspace{8, 14};
inline constexpr BiosKey up{0, 72}, down{0, 80}, left{0, 75}, right{0, 77}, home{0, 71}, end{0, 79};
inline constexpr BiosKey shift_tab{0, 15}, f1{0, 59}, f10{0, 68};
}  // namespace keys

/// Every test starts with an empty kit.
class KitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    desk_reset(std::make_unique<ScriptKeys>(&keys_), std::make_unique<RecordingDisplay>(&shown_));
  }
  void TearDown() override { desk_reset(nullptr, nullptr); }

  /// Adds keys to the script.
  void type(std::initializer_list<BiosKey> keys) { keys_.insert(keys_.end(), keys); }
  /// Adds the characters of text, with their scan codes, to the script.
  void type_text(const std::string& text) {
    for (unsigned char c : text) keys_.push_back(bios_char_key(c));
  }
  /// The composed screen.
  Frame screen() const { return desk_compose(); }
  /// Characters of a screen row from col, count cells.
  std::string row_text(int row, int col, int count) const {
    Frame f = desk_compose();
    std::string s;
    for (int c = col; c < col + count; ++c) s += static_cast<char>(f.at(row, c).ch);
    return s;
  }

  std::deque<BiosKey> keys_;
  Shown shown_;
};
