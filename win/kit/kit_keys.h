#pragma once
// The keyboard as the kit sees it: (character, scan code) pairs, and where they come from.

#include <deque>
#include <optional>

#include "console/keydecoder.h"

struct Frame;

/// One key as the PC BIOS reported it: its character (0 for an extended or Alt key)
/// and its scan code.
struct BiosKey {
  int ch = 0;    ///< character, 0 for a key without one
  int scan = 0;  ///< scan code
  bool operator==(const BiosKey&) const = default;
};

/// Where the kit's keys come from: the terminal, or a script in tests.
class BiosKeySource {
 public:
  virtual ~BiosKeySource() = default;
  /// Waits for the next key. None when the input has ended for good.
  virtual std::optional<BiosKey> next_key() = 0;
};

/// Keys handed out in order from a queue its owner fills; none once it is empty. It
/// drives the kit without a terminal: tests and fuzzing script the keyboard with it.
class QueuedKeys : public BiosKeySource {
 public:
  explicit QueuedKeys(std::deque<BiosKey>* keys) : keys_(keys) {}
  std::optional<BiosKey> next_key() override {
    if (keys_->empty()) return std::nullopt;
    BiosKey k = keys_->front();
    keys_->pop_front();
    return k;
  }

 private:
  std::deque<BiosKey>* keys_;
};

/// Where the kit's screen goes: the terminal, or a recorder in tests.
class Display {
 public:
  virtual ~Display() = default;
  /// Brings the shown screen up to date with frame (sends only what changed).
  virtual void show(const Frame& frame) = 0;
  /// Rings the bell.
  virtual void beep() = 0;
  /// Gives the screen back to the user until the next show.
  virtual void release() {}
  /// Forgets what the screen shows, so that the next show draws all of it.
  virtual void forget() {}
};

/// The scan code of the key that carries letter (either case) on a French AZERTY
/// keyboard; 0 when letter is not a letter A-Z.
int azerty_scan_code(int letter);

/// The BIOS pair of an ordinary character: the character and its US-layout scan code
/// (control letters carry their letter's; DEL is Backspace, 8/14).
BiosKey bios_char_key(int ch);

/// The BIOS keys of a decoded terminal key, one or two (Alt + a character that is not a
/// letter gives Escape, then the character). Returns how many were written to out.
int bios_keys(const console::Key& key, BiosKey out[2]);
