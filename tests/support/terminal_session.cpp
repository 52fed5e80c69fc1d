/*
 * Starts a program in a pseudo-terminal and feeds what it writes to libvterm, so that tests can
 * type keys and read back cells, bells and exit status. Two processes stand behind a session: pid_
 * is a session leader playing the shell, and its child is the program, whose end the leader
 * copies. No thread reads in the background: output reaches the emulator only when pump() or
 * drain() reads the master, so screen queries show what has been read so far. reap() notices the
 * end, saves the terminal settings and sets ended_, after which send() and signal() do nothing.
 */
#include "tests/support/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

#include "console/cp437.h"

namespace testsupport {
namespace {

using Clock = std::chrono::steady_clock;

// After a lone Escape the console waits about a second of silence; this is ample.
constexpr auto kEscapeGap = std::chrono::milliseconds(1300);

// Counts code points by skipping continuation bytes (10xxxxxx): "é" is C3 A9, of which only C3
// counts, giving 1. wait_for_text_at() takes the result as a number of cells, so it expects one
// cell per code point.
int utf8_length(std::string_view s) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// "LC_" has no "=" so that it covers the whole family, LC_ALL and LC_CTYPE alike; the other names
// end in "=" and match just themselves.
bool dropped_from_env(std::string_view entry) {
  for (std::string_view name : {"TERM=", "LANG=", "LC_", "COLUMNS=", "LINES=", "LANGUAGE="})
    if (entry.substr(0, name.size()) == name) return true;
  return false;
}

// Inherited entries come first, without those that describe the runner's own terminal and locale,
// so that a test sees the same program wherever it runs. The entries of l.env are set last and
// therefore win.
std::vector<std::string> build_env(const Launch& l) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (!dropped_from_env(*e)) env.emplace_back(*e);
  auto set = [&env](const std::string& name, const std::string& value) {
    // The old entry goes first, so the new value does not compete with it. The "=" in the prefix
    // matters: setting TERM must not remove TERMINFO.
    std::erase_if(env, [&](const std::string& e) { return e.rfind(name + "=", 0) == 0; });
    env.push_back(name + "=" + value);
  };
  set("TERM", l.term);
  if (!l.lang.empty()) set("LANG", l.lang);
  if (!l.lc_all.empty()) set("LC_ALL", l.lc_all);
  for (const auto& [name, value] : l.env) set(name, value);
  return env;
}

// Ends this process the way the job ended: with its status, or by its signal.
[[noreturn]] void end_like(int status) {
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    // The program may have left a core dump already; dying by the same signal here must not write
    // a second one.
    struct rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    ::signal(sig, SIG_DFL);
    // The signal must be neither ignored nor blocked to end this process, and run_as_job() has set
    // several to ignored.
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    sigprocmask(SIG_UNBLOCK, &one, nullptr);
    kill(getpid(), sig);
  }
  // Also reached when the signal did not end this process; a signalled status holds no exit code,
  // hence 125.
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 125);
}

// The session leader plays the shell: the program runs as a job of its own in the
// foreground, so a stop really stops it, as it would under an interactive shell (a
// process group with no such parent in its session is never stopped by the system).
[[noreturn]] void run_as_job(pid_t job) {
  // The child makes the same call for itself. Whichever of the two runs first, the group exists
  // before either relies on it; the later call changes nothing.
  setpgid(job, job);
  // The leader has to outlive the job to report its end, so signals from the terminal must not
  // stop or end it. The job was forked before this line and does not inherit the ignoring.
  for (int s : {SIGTTOU, SIGTTIN, SIGTSTP, SIGINT, SIGQUIT, SIGHUP, SIGTERM}) ::signal(s, SIG_IGN);
  for (;;) {
    int st = 0;
    // WUNTRACED makes waitpid return for a stop as well. A stop is neither an exit nor a death by
    // signal, so the loop simply waits again until the job is continued and ends.
    pid_t w = waitpid(job, &st, WUNTRACED);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) _exit(125);
    if (WIFEXITED(st) || WIFSIGNALED(st)) end_like(st);
  }
}

[[noreturn]] void run_child(int slave, const std::string& program, const Launch& l,
                            const std::vector<std::string>& env) {
  // Makes this process the leader of a new session, with the slave as its controlling terminal and
  // as descriptors 0 to 2. Its process group is then its own pid, which is how job() tells the
  // leader from the program.
  if (login_tty(slave) != 0) _exit(126);
  pid_t job = fork();
  if (job < 0) _exit(126);
  if (job > 0) run_as_job(job);
  setpgid(0, 0);
  ::signal(SIGTTOU, SIG_IGN);  // taking the foreground from the background
  // From here on job() finds the program's group. SIGTTOU has to be ignored during this call,
  // since the caller is still in a background group and would be stopped by it.
  tcsetpgrp(STDIN_FILENO, getpid());
  // The test runner may have changed signal handling; the program starts as from a shell.
  for (int s = 1; s < NSIG; ++s) ::signal(s, SIG_DFL);
  // The signal mask survives execve, just as ignored signals do, so both are reset before it.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // Done after login_tty(), so the message goes to the pseudo-terminal and turns up on the
  // emulated screen that a failed wait prints.
  if (!l.cwd.empty() && chdir(l.cwd.c_str()) != 0) {
    std::string m = "cannot enter " + l.cwd + ": " + std::strerror(errno) + "\r\n";
    (void)!write(1, m.data(), m.size());
    _exit(126);
  }
  // The arrays only borrow their strings from program, l and env, which stay alive until execve
  // replaces the process.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& a : l.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  execve(program.c_str(), argv.data(), envp.data());
  std::string m = "cannot run " + program + ": " + std::strerror(errno) + "\r\n";
  (void)!write(1, m.data(), m.size());
  // Reached only when execve failed. The leader passes 127 on, so exited_with() sees it like a
  // status of the program's own.
  _exit(127);
}

std::string describe_status(int status) {
  std::ostringstream o;
  if (WIFEXITED(status))
    o << "exited with status " << WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    o << "killed by signal " << WTERMSIG(status) << " (" << strsignal(WTERMSIG(status)) << ")";
  else
    o << "ended with wait status " << status;
  return o.str();
}

// Default colours are tested first, for foreground and background alike. A palette colour and an
// rgb colour differ in kind, so they never compare equal, even if they look the same.
Colour colour_of(const VTermColor& c) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return {};
  if (VTERM_COLOR_IS_INDEXED(&c)) return indexed(c.indexed.idx);
  return {Colour::rgb, -1, c.rgb.red, c.rgb.green, c.rgb.blue};
}

}  // namespace

TerminalSession::TerminalSession(const std::string& program, Launch launch)
    : launch_(std::move(launch)) {
  struct winsize ws {};
  ws.ws_row = static_cast<unsigned short>(launch_.rows);
  ws.ws_col = static_cast<unsigned short>(launch_.cols);
  if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) {
    ADD_FAILURE() << "openpty: " << std::strerror(errno);
    ended_ = true;
    return;
  }
  // The program must not inherit the master: a copy held there would keep the terminal open after
  // the session closes its own.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  // Taken before the fork, so this is the state the program starts from; termios_unchanged()
  // compares against it.
  tcgetattr(slave_, &before_);
  after_ = before_;

  vt_ = vterm_new(launch_.rows, launch_.cols);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, on_output, this);
  screen_ = vterm_obtain_screen(vt_);
  // Static because libvterm keeps the pointer rather than a copy. One table serves all sessions,
  // since each passes itself as the user pointer.
  static VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c;
    std::memset(&c, 0, sizeof c);
    c.damage = on_damage;
    c.settermprop = on_prop;
    c.bell = on_bell;
    return c;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  // Without this libvterm's screen layer keeps no alternate buffer, and a program that switches
  // screens would draw over the normal one.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);

  const std::vector<std::string> env = build_env(launch_);
  pid_ = fork();
  if (pid_ == 0) run_child(slave_, program, launch_, env);
  if (pid_ < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    ended_ = true;
  }
}

TerminalSession::~TerminalSession() {
  if (pid_ > 0 && !ended_) {
    // The program's whole group goes first, while the terminal can still name it; then the leader,
    // which is reaped so that no zombie remains.
    const pid_t j = job();
    if (j > 0) kill(-j, SIGKILL);
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
  if (vt_) vterm_free(vt_);
}

// Nothing to record: cells are read from the screen when a test asks for them.
int TerminalSession::on_damage(VTermRect, void*) {
  return 1;
}

int TerminalSession::on_prop(VTermProp prop, VTermValue* val, void* user) {
  auto* self = static_cast<TerminalSession*>(user);
  if (prop == VTERM_PROP_ALTSCREEN) self->altscreen_ = val->boolean;
  if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible_ = val->boolean;
  return 1;
}

int TerminalSession::on_bell(void* user) {
  ++static_cast<TerminalSession*>(user)->bells_;
  return 1;
}

// Answers the program's queries (cursor position, device attributes) as a terminal would.
void TerminalSession::on_output(const char* s, size_t len, void* user) {
  auto* self = static_cast<TerminalSession*>(user);
  // drain() may still feed queries from a program that has ended; the answers would have no
  // reader.
  if (!self->ended_) (void)!write(self->master_, s, len);
}

// Reads at most one chunk, waiting up to timeout_ms for it; 0 only takes what is there. The bytes
// go both to output_, raw, and to the emulator.
void TerminalSession::pump(int timeout_ms) {
  if (master_ < 0) return;
  struct pollfd p = {master_, POLLIN, 0};
  if (poll(&p, 1, timeout_ms) <= 0) return;
  char buf[4096];
  ssize_t n = read(master_, buf, sizeof buf);
  if (n > 0) {
    output_.append(buf, static_cast<std::size_t>(n));
    vterm_input_write(vt_, buf, static_cast<std::size_t>(n));
  }
}

// Reads what is left after the end; once the slave side is closed everywhere the master
// reports EIO, but only after every byte written before has been delivered.
void TerminalSession::drain() {
  char buf[4096];
  const auto give_up = Clock::now() + std::chrono::seconds(5);
  while (Clock::now() < give_up) {
    struct pollfd p = {master_, POLLIN, 0};
    // A process left behind by the program can hold the slave open, and then no EIO comes; 200 ms
    // of silence or the five seconds end the loop instead.
    if (poll(&p, 1, 200) <= 0) return;
    ssize_t n = read(master_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    output_.append(buf, static_cast<std::size_t>(n));
    vterm_input_write(vt_, buf, static_cast<std::size_t>(n));
  }
}

// The order counts: settings are read while the slave is still open, the slave is closed so that
// the master can report the end, and only then is the rest drained.
void TerminalSession::reap() {
  if (ended_ || pid_ <= 0) return;
  int st = 0;
  if (waitpid(pid_, &st, WNOHANG) != pid_) return;
  ended_ = true;
  status_ = st;
  tcgetattr(slave_, &after_);
  close(slave_);
  slave_ = -1;
  drain();
}

bool TerminalSession::running() {
  pump(0);
  reap();
  return !ended_;
}

void TerminalSession::wait_until_read() {
  wait_until(
      [this] {
        int queued = 0;
        // FIONREAD on the slave gives the input not yet read by the program; a closed slave means
        // that the program has ended.
        return slave_ < 0 || (ioctl(slave_, FIONREAD, &queued) == 0 && queued == 0);
      },
      "the program to read what was typed");
}

void TerminalSession::pause(std::chrono::milliseconds gap) {
  const auto until = Clock::now() + gap;
  while (Clock::now() < until && !ended_) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    // The cast rounds down, so 0.4 ms left would become a poll of 0 and a busy loop; adding 1
    // makes it wait. pump() returns early on output, hence the loop.
    pump(static_cast<int>(left.count()) + 1);
    reap();
  }
}

void TerminalSession::pace_after_escape() {
  if (!escape_pending_) return;
  escape_pending_ = false;
  // First until the program has read the Escape, then a silence it will take as the end.
  wait_until_read();
  pause(kEscapeGap);
}

void TerminalSession::write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t w = write(master_, bytes.data(), bytes.size());
    if (w < 0 && errno == EINTR) continue;
    // Taking in output gives a program blocked on writing the chance to go on and read its input.
    if (w < 0 && errno == EAGAIN) {
      pump(10);
      continue;
    }
    if (w <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(w));
  }
}

void TerminalSession::send(std::string_view bytes) {
  if (bytes.empty() || ended_) return;
  pace_after_escape();
  write_all(bytes);
  // Only a lone Escape counts: "\x1b" makes the next send wait, "\x1b[A" or Escape and 0 in one
  // call do not.
  escape_pending_ = bytes == "\x1b";
}

void TerminalSession::send_paced(std::initializer_list<std::string_view> pieces,
                                 std::chrono::milliseconds gap) {
  if (ended_) return;
  pace_after_escape();
  bool first = true;
  for (std::string_view piece : pieces) {
    if (!first) {
      wait_until_read();
      pause(gap);
    }
    first = false;
    // Written directly, not through send(), so that after a piece that is a lone Escape the
    // caller's gap applies and not the longer kEscapeGap.
    write_all(piece);
  }
}

std::string TerminalSession::key_bytes(std::string_view key) {
  static const std::pair<std::string_view, std::string_view> keys[] = {
      {"Up", "\x1b[A"},   {"Down", "\x1b[B"}, {"Right", "\x1b[C"}, {"Left", "\x1b[D"},
      {"Home", "\x1b[H"}, {"End", "\x1b[F"},  {"PgUp", "\x1b[5~"}, {"PgDn", "\x1b[6~"},
      {"Ins", "\x1b[2~"}, {"Del", "\x1b[3~"}, {"F1", "\x1bOP"},    {"F2", "\x1bOQ"},
      {"F3", "\x1bOR"},   {"F4", "\x1bOS"},   {"F5", "\x1b[15~"},  {"F6", "\x1b[17~"},
      {"F7", "\x1b[18~"}, {"F8", "\x1b[19~"}, {"F9", "\x1b[20~"},  {"F10", "\x1b[21~"},
      {"Enter", "\r"},    {"Esc", "\x1b"},    {"Tab", "\t"},       {"ShiftTab", "\x1b[Z"},
      {"DEL", "\x7f"},    {"BS", "\b"},       {"Space", " "},      {"CtrlC", "\x03"},
  };
  for (const auto& [name, bytes] : keys)
    if (name == key) return std::string(bytes);
  return {};
}

void TerminalSession::press(std::string_view key, int times) {
  const std::string bytes = key_bytes(key);
  if (bytes.empty()) {
    ADD_FAILURE() << "no key named " << key;
    return;
  }
  for (int i = 0; i < times; ++i) send(bytes);
}

testing::AssertionResult TerminalSession::failure(std::string_view what) const {
  std::ostringstream o;
  o << what << "\n";
  if (ended_) o << "The program " << describe_status(status_) << ".\n";
  o << "Screen (" << launch_.rows << "x" << launch_.cols << (altscreen_ ? ", alternate screen" : "")
    << ", cursor at " << cursor().first << "," << cursor().second << "):\n"
    << screen_dump();
  return testing::AssertionFailure() << o.str();
}

// pred is tested before anything else, so a condition that already holds returns at once.
// Otherwise each turn waits up to 20 ms for output and checks for the end. When the program has
// ended, pred gets one last look at the final screen before the wait fails.
testing::AssertionResult TerminalSession::wait_until(const std::function<bool()>& pred,
                                                     std::string_view what) {
  const auto deadline = Clock::now() + launch_.limit;
  for (;;) {
    if (pred()) return testing::AssertionSuccess();
    if (ended_) {
      drain();
      if (pred()) return testing::AssertionSuccess();
      return failure("The program ended while waiting for " + std::string(what) + ".");
    }
    if (Clock::now() > deadline)
      return failure("Gave up after " + std::to_string(launch_.limit.count()) + " ms waiting for " +
                     std::string(what) + ".");
    pump(20);
    reap();
  }
}

// Searches row by row, so text that wraps onto the next row is not found.
testing::AssertionResult TerminalSession::wait_for_text(std::string_view text) {
  const std::string t(text);
  return wait_until(
      [&] {
        for (int r = 1; r <= launch_.rows; ++r)
          if (text_at(r, 1, launch_.cols).find(t) != std::string::npos) return true;
        return false;
      },
      "the text \"" + t + "\"");
}

testing::AssertionResult TerminalSession::wait_for_text_at(int row, int col,
                                                           std::string_view text) {
  const std::string t(text);
  const int len = utf8_length(t);
  return wait_until(
      [&] { return text_at(row, col, len) == t; },
      "\"" + t + "\" at row " + std::to_string(row) + ", column " + std::to_string(col));
}

// row() strips trailing blanks but text is compared as given, so pass it without any.
testing::AssertionResult TerminalSession::wait_for_row(int r, std::string_view text) {
  const std::string t(text);
  return wait_until([&] { return row(r) == t; },
                    "row " + std::to_string(r) + " to read \"" + t + "\"");
}

// Counts from the start of the session: after two bells, waiting for the next one takes a count of
// 3.
testing::AssertionResult TerminalSession::wait_for_bells(int count) {
  return wait_until([&] { return bells_ >= count; }, std::to_string(count) + " bell(s)");
}

testing::AssertionResult TerminalSession::wait_for_exit() {
  const auto deadline = Clock::now() + launch_.limit;
  while (!ended_) {
    if (Clock::now() > deadline) return failure("Gave up waiting for the program to end.");
    pump(20);
    reap();
  }
  return testing::AssertionSuccess();
}

const VTermScreenCell TerminalSession::cell(int row, int col) const {
  VTermScreenCell c;
  std::memset(&c, 0, sizeof c);
  // Outside the screen the zeroed cell is returned, which cell_char() reads as a blank.
  if (row < 1 || row > launch_.rows || col < 1 || col > launch_.cols) return c;
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c);
  return c;
}

char32_t TerminalSession::cell_char(int row, int col) const {
  const VTermScreenCell c = cell(row, col);
  return c.chars[0] ? static_cast<char32_t>(c.chars[0]) : U' ';
}

std::string TerminalSession::text_at(int row, int col, int len) const {
  std::string out;
  // Stops at the last column: three cells from column 79 of 80 give two characters.
  for (int c = col; c < col + len && c <= launch_.cols; ++c)
    console::append_utf8(out, cell_char(row, c));
  return out;
}

std::string TerminalSession::row(int r) const {
  std::string s = text_at(r, 1, launch_.cols);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

Colour TerminalSession::fg(int row, int col) const {
  return colour_of(cell(row, col).fg);
}
Colour TerminalSession::bg(int row, int col) const {
  return colour_of(cell(row, col).bg);
}
bool TerminalSession::bold(int row, int col) const {
  return cell(row, col).attrs.bold;
}
bool TerminalSession::reverse(int row, int col) const {
  return cell(row, col).attrs.reverse;
}

std::pair<int, int> TerminalSession::cursor() const {
  VTermPos p;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
  return {p.row + 1, p.col + 1};
}

std::string TerminalSession::screen_dump() const {
  std::ostringstream o;
  for (int r = 1; r <= launch_.rows; ++r) {
    o << (r < 10 ? " " : "") << r << "|" << row(r) << "\n";
  }
  return o.str();
}

// The foreground group is the leader's own until the program takes the terminal, and that case
// gives -1.
pid_t TerminalSession::job() const {
  pid_t fg = master_ >= 0 ? tcgetpgrp(master_) : -1;
  return fg > 0 && fg != pid_ ? fg : -1;
}

void TerminalSession::signal(int sig) {
  if (pid_ <= 0 || ended_) return;
  const pid_t j = job();
  // A positive number reaches just the process leading the group, the program itself, unlike the
  // destructor's -j, which reaches the whole group.
  kill(j > 0 ? j : pid_, sig);
}

bool TerminalSession::stopped() const {
  const pid_t j = job();
  if (j <= 0) return false;
  std::ifstream stat("/proc/" + std::to_string(j) + "/stat");
  std::string line;
  std::getline(stat, line);
  auto close = line.rfind(')');  // the state follows the command name in parentheses
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'T';
}

testing::AssertionResult TerminalSession::wait_for_stop() {
  return wait_until([this] { return stopped(); }, "the program stopped");
}

// Does not wait; call wait_for_exit() first, or a program about to end counts as still running.
testing::AssertionResult TerminalSession::exited_with(int status) {
  if (!ended_) return failure("The program is still running.");
  if (WIFEXITED(status_) && WEXITSTATUS(status_) == status) return testing::AssertionSuccess();
  return failure("Expected the program to exit with status " + std::to_string(status) + ".");
}

testing::AssertionResult TerminalSession::killed_by(int sig) {
  if (!ended_) return failure("The program is still running.");
  // Works although status_ belongs to the leader, because end_like() dies by the signal that
  // killed the program.
  if (WIFSIGNALED(status_) && WTERMSIG(status_) == sig) return testing::AssertionSuccess();
  return failure("Expected the program to be killed by signal " + std::to_string(sig) + ".");
}

testing::AssertionResult TerminalSession::termios_unchanged() const {
  // Once the program has ended the slave is closed, so the copy saved by reap() stands in for the
  // live settings.
  struct termios now = after_;
  if (!ended_ && slave_ >= 0) tcgetattr(slave_, &now);
  std::ostringstream diff;
  auto flag = [&](const char* name, tcflag_t a, tcflag_t b) {
    if (a != b) diff << " " << name << " " << std::oct << a << " -> " << b << std::dec << ";";
  };
  flag("c_iflag", before_.c_iflag, now.c_iflag);
  flag("c_oflag", before_.c_oflag, now.c_oflag);
  flag("c_cflag", before_.c_cflag, now.c_cflag);
  flag("c_lflag", before_.c_lflag, now.c_lflag);
  for (int i = 0; i < NCCS; ++i)
    if (before_.c_cc[i] != now.c_cc[i])
      diff << " c_cc[" << i << "] " << int(before_.c_cc[i]) << " -> " << int(now.c_cc[i]) << ";";
  if (cfgetispeed(&before_) != cfgetispeed(&now) || cfgetospeed(&before_) != cfgetospeed(&now))
    diff << " speed changed;";
  if (diff.str().empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "terminal settings changed:" << diff.str();
}

}  // namespace testsupport
