#pragma once
// Keys fed straight to the screens, and what they write collected, for tests that look
// at the job state a screen leaves behind.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <string_view>

#include "engine/core/edition.h"
#include "engine/job/job.h"
#include "term/term_keys.h"
#include "term/term_screen.h"

namespace screens {

/// One key as readchar gives it.
struct Key {
  int code;
  bool extended = false;
};
inline constexpr Key kEnter{13}, kUp{72, true}, kDown{80, true}, kF1{59, true}, kLeave{69, true};

/// A clean tavuunx job; keys come from the test and the screen output is kept.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_edition(terminal_edition);
    reset_state();
    set_screen_sink([this](std::string_view s) { screen += s; });
    set_key_source([this](int* car) {
      if (keys.empty() && enter_when_out) {
        *car = 1;
        return 13;
      }
      if (keys.empty()) {
        ADD_FAILURE() << "a screen read past the last key";
        *car = 0;
        return 69;  // the leave key ends every screen
      }
      const Key k = keys.front();
      keys.pop_front();
      *car = k.extended ? 0 : 1;
      return k.code;
    });
  }
  void TearDown() override {
    set_screen_sink({});
    set_key_source({});
    reset_state();
    EXPECT_TRUE(keys.empty()) << keys.size() << " keys left unread";
  }
  /// Queues the characters of text, then the key that ends the entry.
  void type(std::string_view text, Key end = kEnter) {
    for (unsigned char c : text) keys.push_back({c});
    keys.push_back(end);
  }

  std::deque<Key> keys;
  /// Once the keys run out, every further read gets Enter instead of failing the test.
  bool enter_when_out = false;
  std::string screen;
};

}  // namespace screens
