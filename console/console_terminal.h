#pragma once
// The controlling terminal: raw mode for reading keys, and putting the terminal back as
// it was found on every way out (normal end, exit, and the signals that end, stop or
// continue a program). Both programs use this; nothing here knows either of them.
#include <cstddef>
#include <functional>
#include <string_view>

namespace console {

/// The descriptor keys are read from: the controlling terminal, or standard input when
/// the program has none. Opened on first use.
int input_fd();

/// Ignores SIGPIPE and SIGXFSZ: a write to a pipe or FIFO nobody reads any more, or past
/// the file size limit, then fails with an error the program reports ("Erreur sortie
/// ..."), instead of ending the program with the terminal raw. Call once, at start.
void ignore_write_signals();

/// Puts the terminal in raw mode: no echo, no line buffering, Ctrl-C and Ctrl-Z delivered
/// as keys, while output keeps its line-end processing ("\n" goes to the start of the
/// next row). Installs the signal handlers and the restore at exit: every signal whose
/// default ends the program gives the terminal back first. Does nothing when already raw.
void enter_raw();

/// Puts the terminal back as found: writes the exit bytes, then restores the settings.
/// Nothing is written once the terminal has hung up. enter_raw may be called again later.
void restore();

/// True while the terminal is in raw mode.
bool raw_active();

/// Bytes written to the screen on every way out before the settings are restored (the
/// window kit: leave the alternate screen, show the cursor, reset colours). Kept ready in
/// a fixed buffer so that the signal handlers can write them; at most 255 bytes are kept.
void set_exit_bytes(std::string_view bytes);

/// Called from the input loop (never from a signal handler) after the window was
/// resized or the program was continued after a stop.
void set_repaint_hook(std::function<void()> hook);

/// A descriptor that becomes readable when a signal left work for the input loop
/// (SIGWINCH, SIGCONT). The handlers only write a byte to it.
int wake_fd();

/// Empties the wake descriptor and, when the window was resized or the program was
/// continued (raw mode taken back) since the last call, calls the repaint hook.
void take_events();

/// The terminal's erase character (termios VERASE); 127 when there is no terminal.
unsigned char erase_char();

/// Rows and columns of the terminal; {0, 0} when they cannot be known.
struct Size {
  int rows = 0;
  int cols = 0;
};
/// The size of the terminal the screen is written to.
Size screen_size();

/// Writes all n bytes to fd, going on after interruptions; stops at the first failure.
/// Async-signal-safe (write(2) only), so the signal handlers use it too.
void write_fully(int fd, const char* p, std::size_t n);

/// True once the terminal has hung up (SIGHUP, or its input ended with an error).
bool terminal_gone();
/// Records that the terminal is gone: nothing more is written to it.
void mark_terminal_gone();

}  // namespace console
