#include "win/kit/kit_terminal.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>

#include "console/console_screen.h"
#include "console/console_terminal.h"
#include "console/keyboard.h"
#include "win/kit/mode.h"
#include "win/kit/render.h"

namespace {

// Enter the alternate screen (saving the cursor and the user's screen with it).
constexpr const char* enter_alternate = "\x1b[?1049h";
// On every way out: default colours, cursor shown, back to the user's screen and cursor.
constexpr const char* leave_alternate = "\x1b[0m\x1b[?25h\x1b[?1049l";

// The frame is UTF-8 already; what the program printed with stdio goes out first.
void write_all(const std::string& bytes) {
  console::write_bytes(bytes);
}

// The one terminal of the program: what it shows now, and how it shows it.
class Terminal {
 public:
  void show(const Frame& frame) {
    // A stop signal gives the terminal back; when the stop itself does not happen (a
    // process group without a shell to stop it), the program goes on with no alternate
    // screen and cooked keys: take the terminal again and draw everything.
    if (taken_ && !console::raw_active()) release();
    if (!taken_) take();
    last_ = frame;
    send(render(shown_ ? &*shown_ : nullptr, frame, target_));
  }

  // The user's screen and terminal settings come back now; the next show takes the
  // terminal again and, the alternate screen being new, draws everything.
  void release() {
    if (!taken_) return;
    console::restore();
    taken_ = false;
    shown_.reset();
  }

  // Text written around the kit has left the terminal unlike what was sent: the next
  // show clears it and sends every cell.
  void forget() { shown_.reset(); }

 private:
  void take() {
    taken_ = true;
    console::enter_raw();
    console::set_exit_bytes(leave_alternate);
    console::set_repaint_hook([this] { repaint(); });
    measure();
    write_all(enter_alternate);
  }

  void measure() {
    console::Size size = console::screen_size();
    target_.rows = size.rows > 0 ? size.rows : SCREEN_ROWS;
    target_.cols = size.cols > 0 ? size.cols : SCREEN_COLS;
    target_.colour = terminal_has_colours(std::getenv("TERM"), std::getenv("NO_COLOR"));
    target_.charset = &console::screen_charset();
  }

  // After a resize nothing on the terminal can be trusted; after a stop the user's
  // screen is back. Either way the alternate screen is taken again and drawn whole.
  void repaint() {
    measure();
    send(enter_alternate + render(nullptr, last_, target_));
  }

  void send(const std::string& bytes) {
    if (bytes.empty()) return;
    write_all(bytes);  // one write per refresh, however many cells changed
    shown_ = last_;
  }

  bool taken_ = false;
  RenderTarget target_;
  std::optional<Frame> shown_;
  Frame last_;
};

Terminal& terminal() {
  static Terminal t;
  return t;
}

class TerminalDisplay : public Display {
 public:
  void show(const Frame& frame) override { terminal().show(frame); }
  void beep() override { console::bell(); }
  void release() override { terminal().release(); }
  void forget() override { terminal().forget(); }
};

class TerminalKeys : public BiosKeySource {
 public:
  std::optional<BiosKey> next_key() override {
    while (held_.empty()) {
      BiosKey keys[2];
      int n = bios_keys(console::next_key(), keys);
      for (int i = 0; i < n; ++i) held_.push_back(keys[i]);
    }
    BiosKey k = held_.front();
    held_.pop_front();
    return k;
  }

 private:
  std::deque<BiosKey> held_;  // the second key of Alt + a character that is not a letter
};

}  // namespace

std::unique_ptr<Display> make_terminal_display() {
  return std::make_unique<TerminalDisplay>();
}

std::unique_ptr<BiosKeySource> make_terminal_keys() {
  return std::make_unique<TerminalKeys>();
}
