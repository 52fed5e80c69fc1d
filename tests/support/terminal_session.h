#pragma once
// Runs a real program in a pseudo-terminal and reads its screen back through libvterm, a
// real terminal emulator. Every end-to-end test of the project drives the programs
// through this class: keys in, screen cells, exit status and terminal settings out.
//
//   testsupport::TerminalSession t(TAVUUNX_PATH, {.cwd = dir});
//   ASSERT_TRUE(t.wait_for_text_at(1, 1, "!+++"));   // rows and columns count from 1
//   t.press("Down");
//   t.press("Enter");
//   ASSERT_TRUE(t.wait_for_exit());
//   EXPECT_TRUE(t.exited_with(0));
//   EXPECT_TRUE(t.termios_unchanged());
//
// Rules the class keeps so that tests stay reliable:
// - Waiting is always "until the screen shows X or the program ends", with a generous
//   limit (Launch::limit). A failed wait returns a testing::AssertionResult holding the
//   whole screen, so ASSERT_TRUE(t.wait_for_...) explains itself.
// - A wait proves only what it checked: the program may still be drawing the rest. Wait
//   for the last thing a screen draws (or, once the program waits for a key, send a key
//   that rings the bell and wait_for_bells) before reading other rows.
// - Rows and columns count from 1, as in the terminal's own cursor sequences.
// - Screen text is UTF-8 (libvterm decodes the program's output as UTF-8).
// - A lone Escape ("Esc") is a key only after a silence (the console waits about a
//   second), so after sending one the session waits until the program has read it and a
//   little more than that silence before it writes anything else. To send Escape followed
//   by a key as one sequence (Esc 0), send them in one send(); to type them as a person
//   does, a moment apart, send_paced().
// - A program still running when the session ends is killed (SIGKILL) and reaped.
#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>
#include <vterm.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

/// How to start the program under test.
struct Launch {
  std::vector<std::string> args;  ///< the words after the program's name
  std::string cwd;                ///< working directory; empty: the test's own
  int rows = 25;                  ///< terminal size
  int cols = 80;
  std::string term = "xterm-256color";  ///< TERM
  std::string lang = "C.UTF-8";         ///< LANG; empty leaves it unset
  std::string lc_all;                   ///< LC_ALL; empty leaves it unset
  /// More environment entries (name, value), set after the above; they override.
  std::vector<std::pair<std::string, std::string>> env;
  /// The longest any wait may take before it fails.
  std::chrono::milliseconds limit = std::chrono::seconds(20);
};

/// A cell's colour as libvterm holds it.
struct Colour {
  enum Kind { standard, indexed, rgb } kind = standard;  ///< standard: the terminal's default
  int index = -1;                                        ///< palette index 0..255 when indexed
  unsigned char r = 0, g = 0, b = 0;                     ///< when rgb
  bool operator==(const Colour&) const = default;
};
/// A palette colour, as SGR 30..37 / 90..97 (0..15) or 38;5;n set it.
inline Colour indexed(int n) {
  return {Colour::indexed, n};
}
/// The terminal's default colour.
inline Colour standard_colour() {
  return {};
}

/// One program running in a pseudo-terminal, and the emulated screen it draws on.
class TerminalSession {
 public:
  /// Starts program (a path) with launch's arguments, directory, size and environment.
  explicit TerminalSession(const std::string& program, Launch launch = {});
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // ---- Input ----
  /// Writes bytes to the program's terminal as if typed.
  void send(std::string_view bytes);
  /// Types pieces one after the other, each once the program has read the one before and
  /// gap has passed: a person's keys a moment apart, or a sequence cut by a slow link. The
  /// gap is the input itself here, not a wait for output.
  void send_paced(std::initializer_list<std::string_view> pieces, std::chrono::milliseconds gap);
  /// Types a named key times times: Up Down Left Right Home End PgUp PgDn Ins Del,
  /// F1..F10, Enter, Esc, Tab, ShiftTab, DEL (127, the usual Backspace key), BS (Ctrl-H),
  /// Space, CtrlC. An unknown name fails the test.
  void press(std::string_view key, int times = 1);
  /// The bytes an xterm sends for a named key (empty for an unknown name).
  static std::string key_bytes(std::string_view key);

  // ---- Waiting (each returns when the condition holds, the program ends, or the limit) ----
  /// Until text appears anywhere on the screen.
  testing::AssertionResult wait_for_text(std::string_view text);
  /// Until text stands at row, col.
  testing::AssertionResult wait_for_text_at(int row, int col, std::string_view text);
  /// Until row reads exactly text (trailing blanks ignored).
  testing::AssertionResult wait_for_row(int row, std::string_view text);
  /// Until the program has rung the bell count times in all.
  testing::AssertionResult wait_for_bells(int count);
  /// Until pred holds; what names it in the failure message.
  testing::AssertionResult wait_until(const std::function<bool()>& pred, std::string_view what);
  /// Until the program has ended.
  testing::AssertionResult wait_for_exit();

  // ---- The screen ----
  /// Row r as UTF-8 text, trailing blanks removed.
  std::string row(int r) const;
  /// len cells from row, col as UTF-8 text (blanks kept).
  std::string text_at(int row, int col, int len) const;
  /// The character in a cell (a blank for an empty cell).
  char32_t cell_char(int row, int col) const;
  /// A cell's foreground colour.
  Colour fg(int row, int col) const;
  /// A cell's background colour.
  Colour bg(int row, int col) const;
  /// Whether a cell is drawn bold.
  bool bold(int row, int col) const;
  /// Whether a cell is drawn in reverse video.
  bool reverse(int row, int col) const;
  /// The cursor position {row, col}.
  std::pair<int, int> cursor() const;
  /// Whether the cursor is visible.
  bool cursor_visible() const { return cursor_visible_; }
  /// Whether the alternate screen is in use (the normal screen is back when false).
  bool altscreen() const { return altscreen_; }
  /// The whole screen as text, one numbered line per row, for failure messages.
  std::string screen_dump() const;
  /// Every byte the program wrote to the terminal so far.
  const std::string& output() const { return output_; }
  /// How many times the bell rang (BEL written outside escape sequences).
  int bells() const { return bells_; }

  // ---- The process ----
  /// True while the program runs (reads what it wrote meanwhile).
  bool running();
  /// Sends a signal to the program. It runs as a foreground job under a small stand-in
  /// for a shell, so SIGTSTP really stops it and SIGCONT continues it.
  void signal(int sig);
  /// True while the program is stopped (by SIGTSTP, say).
  bool stopped() const;
  /// Until the program has stopped; send SIGCONT only after this, as a shell would.
  testing::AssertionResult wait_for_stop();
  /// The program ended by exit with status.
  testing::AssertionResult exited_with(int status);
  /// The program was ended by signal sig.
  testing::AssertionResult killed_by(int sig);
  /// The terminal's settings now (or when the program ended) equal those it was
  /// started with.
  testing::AssertionResult termios_unchanged() const;

 private:
  pid_t job() const;  ///< the program's process group, -1 before it has one
  void pump(int timeout_ms);
  void reap();
  void drain();
  void pace_after_escape();
  void wait_until_read();
  void pause(std::chrono::milliseconds gap);
  void write_all(std::string_view bytes);
  testing::AssertionResult failure(std::string_view what) const;
  const VTermScreenCell cell(int row, int col) const;
  static int on_damage(VTermRect, void*);
  static int on_prop(VTermProp prop, VTermValue* val, void* user);
  static int on_bell(void* user);
  static void on_output(const char* s, size_t len, void* user);

  Launch launch_;
  pid_t pid_ = -1;
  int master_ = -1;
  int slave_ = -1;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::string output_;
  int bells_ = 0;
  bool altscreen_ = false;
  bool cursor_visible_ = true;
  bool ended_ = false;
  int status_ = 0;
  bool escape_pending_ = false;
  struct termios before_ {};
  struct termios after_ {};
};

}  // namespace testsupport
