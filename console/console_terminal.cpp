#include "console/console_terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace console {
namespace {

// Everything the signal handlers touch lives in plain static storage.
int tty = -1;
bool tty_opened = false;
bool have_termios = false;
struct termios saved_termios;
struct termios raw_termios;
volatile sig_atomic_t raw_on = 0;   // the terminal is ours and must be given back
volatile sig_atomic_t stopped = 0;  // given back for a stop; take it again on SIGCONT
volatile sig_atomic_t gone = 0;     // hung up: write nothing more
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t resumed = 0;
char exit_bytes[256];
volatile sig_atomic_t exit_len = 0;
int wake_pipe[2] = {-1, -1};
bool installed = false;
std::function<void()> repaint;

// The signals whose default action ends the program, but for SIGPIPE and SIGXFSZ, which
// are ignored, and the real-time signals, which are numbers rather than names. Each must
// give the terminal back first.
constexpr int kEndingSignals[] = {
    SIGTERM,   SIGHUP,  SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
    SIGXCPU,   SIGABRT, SIGILL, SIGTRAP, SIGBUS,  SIGFPE,  SIGSEGV, SIGSYS,
#ifdef SIGIO
    SIGIO,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
// Of those, the faults: raised by the instruction that failed, which runs again.
constexpr int kFaultSignals[] = {SIGILL, SIGTRAP, SIGBUS, SIGFPE, SIGSEGV, SIGSYS};
// What each signal did before the handlers came: the default, or a sanitizer's report.
struct sigaction previous[NSIG];

// Async-signal-safe: the handlers and the ordinary restore share it.
void give_back() {
  if (!raw_on) return;
  raw_on = 0;
  if (!gone) write_fully(STDOUT_FILENO, exit_bytes, static_cast<std::size_t>(exit_len));
  if (have_termios) tcsetattr(tty, TCSANOW, &saved_termios);
}

void take_back() {
  raw_on = 1;  // first, so that a signal arriving now still restores
  if (have_termios) tcsetattr(tty, TCSANOW, &raw_termios);
}

void wake() {
  char b = 1;
  if (wake_pipe[1] >= 0) {
    ssize_t w = write(wake_pipe[1], &b, 1);
    (void)w;  // a full pipe already holds a wake-up
  }
}

void set_action(int sig, struct sigaction& sa) {
  // Nothing else runs while a handler does: it finds the state whole and leaves it so.
  sigfillset(&sa.sa_mask);
  sa.sa_flags |= SA_RESTART | SA_ONSTACK;
  sigaction(sig, &sa, nullptr);
}

void set_handler(int sig, void (*fn)(int)) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = fn;
  set_action(sig, sa);
}

// Delivers sig again now, from inside its handler, to the action it has been given.
void raise_unblocked(int sig) {
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, sig);
  sigprocmask(SIG_UNBLOCK, &one, nullptr);
  raise(sig);
}

// Lets sig take its default action now, from inside its handler.
void reraise(int sig) {
  set_handler(sig, SIG_DFL);
  raise_unblocked(sig);
}

bool is_fault(int sig) {
  for (int f : kFaultSignals)
    if (f == sig) return true;
  return false;
}

void on_ending_signal(int sig, siginfo_t* info, void*) {
  if (sig == SIGHUP) gone = 1;  // the terminal is dead: settings only, no bytes
  give_back();
  // The signal goes on to what it did before (the default, so that the shell sees the
  // program die by it, or a sanitizer's report). A fault the system raised comes back by
  // itself when the failed instruction runs again, with its context intact.
  sigaction(sig, &previous[sig], nullptr);
  if (is_fault(sig) && info && info->si_code > 0) return;
  raise_unblocked(sig);
}

// Hands sig to on_ending_signal, keeping what it did before; a signal ignored at start
// (nohup, a background job of a shell without job control) stays ignored: the program
// must not start dying by it.
void catch_ending(int sig) {
  if (sigaction(sig, nullptr, &previous[sig]) != 0 || previous[sig].sa_handler == SIG_IGN) return;
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_sigaction = on_ending_signal;
  sa.sa_flags = SA_SIGINFO;
  set_action(sig, sa);
}

bool in_foreground() {
  return tty >= 0 && tcgetpgrp(tty) == getpgrp();
}

void on_stop(int sig) {
  int saved_errno = errno;
  if (raw_on) {
    give_back();
    stopped = 1;
  }
  reraise(sig);  // stops here until SIGCONT
  set_handler(SIGTSTP, on_stop);
  // A SIGCONT that continued us waits, blocked, for its own handler. With none pending the
  // stop never happened (a process group without a job-control shell is not stopped),
  // or raising the stop discarded a SIGCONT that came too early: either way nobody will
  // continue us, so the terminal is taken back now.
  sigset_t pending;
  if (stopped && sigpending(&pending) == 0 && !sigismember(&pending, SIGCONT) && !gone &&
      (!have_termios || in_foreground())) {
    stopped = 0;
    take_back();
    resumed = 1;
    wake();
  }
  errno = saved_errno;
}

void on_continue(int) {
  int saved_errno = errno;
  // Continued in the background, raw mode would stop us again at once (SIGTTOU); it is
  // taken back on the SIGCONT that comes with the return to the foreground.
  if ((stopped || raw_on) && !gone && (!have_termios || in_foreground())) {
    stopped = 0;
    take_back();
    resumed = 1;
    wake();
  }
  errno = saved_errno;
}

void on_resize(int) {
  int saved_errno = errno;
  resized = 1;
  wake();
  errno = saved_errno;
}

void restore_at_exit() {
  restore();
}

void install() {
  if (installed) return;
  installed = true;
  if (pipe(wake_pipe) == 0) {
    for (int fd : wake_pipe) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  for (int s : kEndingSignals) catch_ending(s);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) catch_ending(s);
  set_handler(SIGTSTP, on_stop);
  set_handler(SIGCONT, on_continue);
  set_handler(SIGWINCH, on_resize);
  std::atexit(restore_at_exit);
}

// Runs f with the signal handlers kept out, so they never see half-done state.
template <class F>
void guarded(F f) {
  sigset_t all, old;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &old);
  f();
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace

void ignore_write_signals() {
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

void write_fully(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

int input_fd() {
  if (!tty_opened) {
    tty_opened = true;
    tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) tty = STDIN_FILENO;
    have_termios = tcgetattr(tty, &saved_termios) == 0;
  }
  return tty;
}

void enter_raw() {
  if (raw_on) return;
  input_fd();
  install();
  guarded([] {
    if (have_termios) {
      raw_termios = saved_termios;
      raw_termios.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
      raw_termios.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
      raw_termios.c_cflag |= CS8;
      // Output keeps its processing: a line end written moves to the next row's start.
      raw_termios.c_oflag |= OPOST | ONLCR;
      raw_termios.c_cc[VMIN] = 1;
      raw_termios.c_cc[VTIME] = 0;
    }
    stopped = 0;
    take_back();
  });
}

void restore() {
  guarded([] { give_back(); });
}

bool raw_active() {
  return raw_on != 0;
}

void set_exit_bytes(std::string_view bytes) {
  guarded([bytes] {
    std::size_t n = bytes.size() < sizeof exit_bytes ? bytes.size() : sizeof exit_bytes - 1;
    std::memcpy(exit_bytes, bytes.data(), n);
    exit_len = static_cast<sig_atomic_t>(n);
  });
}

void set_repaint_hook(std::function<void()> hook) {
  repaint = std::move(hook);
}

int wake_fd() {
  install();
  return wake_pipe[0];
}

void take_events() {
  char buf[64];
  if (wake_pipe[0] >= 0)
    while (read(wake_pipe[0], buf, sizeof buf) > 0) {
    }
  bool happened = false;
  guarded([&happened] {
    happened = resized != 0 || resumed != 0;
    resized = 0;
    resumed = 0;
  });
  if (happened && repaint) repaint();
}

unsigned char erase_char() {
  input_fd();
  if (!have_termios) return 127;
  return static_cast<unsigned char>(saved_termios.c_cc[VERASE]);
}

Size screen_size() {
  struct winsize ws;
  for (int fd : {STDOUT_FILENO, input_fd()})
    if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
      return {ws.ws_row, ws.ws_col};
  return {};
}

bool terminal_gone() {
  return gone != 0;
}
void mark_terminal_gone() {
  gone = 1;
}

}  // namespace console
