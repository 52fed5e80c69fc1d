#pragma once
// tavu's windows run in the test process on a kit with a scripted keyboard: a clean job
// of the windowed edition, and a fresh folder for the files a test makes. The keyboard
// keeps the screen as it was each time a key was asked for, so a test can look at
// what a window showed while it waited.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/edition.h"
#include "engine/job/formats.h"
#include "engine/job/job.h"
#include "tests/kit/kit_fixture.h"
#include "tests/support/file_bytes.h"

namespace keys {
inline constexpr BiosKey f2{0, 60}, alt_f{0, 33};
}  // namespace keys

/// Scripted keys; the screen is kept each time a key is asked for.
class SnapshotKeys : public QueuedKeys {
 public:
  SnapshotKeys(std::deque<BiosKey>* keys, std::vector<Frame>* screens)
      : QueuedKeys(keys), screens_(screens) {}
  std::optional<BiosKey> next_key() override {
    screens_->push_back(desk_compose());
    return QueuedKeys::next_key();
  }

 private:
  std::vector<Frame>* screens_;
};

/// A scripted kit, the windowed edition's start values and a temporary folder.
class WinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    desk_reset(std::make_unique<SnapshotKeys>(&keys_, &screens_),
               std::make_unique<RecordingDisplay>(&shown_));
    set_edition(windowed_edition);
    reset_state();
    std::string pattern = (std::filesystem::temp_directory_path() / "tavu-unit-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    dir = pattern;
    format_name = at("formats.txt");
  }
  void TearDown() override {
    reset_state();
    set_edition(terminal_edition);
    desk_reset(nullptr, nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  /// Adds keys to the script.
  void type(std::initializer_list<BiosKey> keys) { keys_.insert(keys_.end(), keys); }
  /// Adds the characters of text to the script.
  void type_text(const std::string& text) {
    for (unsigned char c : text) keys_.push_back(bios_char_key(c));
  }
  /// Types text then Enter.
  void line(const std::string& text) {
    type_text(text);
    type({keys::enter});
  }
  /// How many keys were asked for so far.
  int keys_asked() const { return static_cast<int>(screens_.size()); }
  /// The keys not read.
  std::size_t keys_left() const { return keys_.size(); }
  /// count cells of row from col, as the screen stood when key number n (from 0) was
  /// asked for; n = -1 is the screen now.
  std::string text(int row, int col, int count, int n = -1) const {
    Frame f = n < 0 ? desk_compose() : screens_.at(static_cast<std::size_t>(n));
    std::string s;
    for (int c = col; c < col + count && c < SCREEN_COLS; ++c)
      s += static_cast<char>(f.at(row, c).ch);
    return s;
  }
  /// The screen as it stood when key n was asked for.
  const Frame& screen_at(int n) const { return screens_.at(static_cast<std::size_t>(n)); }

  /// Path of a file in the folder.
  std::string at(const std::string& name) const { return (dir / name).string(); }
  /// Writes a file in the folder.
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  /// A file's bytes; none when it does not exist.
  std::optional<std::string> read(const std::string& name) const {
    return testsupport::file_bytes(dir / name);
  }

  std::filesystem::path dir;
  std::deque<BiosKey> keys_;
  std::vector<Frame> screens_;
  Shown shown_;
};
