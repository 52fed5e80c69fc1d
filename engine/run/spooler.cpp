#include "engine/run/spooler.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string failure;
std::string answer;

// The descriptors the parent keeps of a started spooler.
struct Started {
  pid_t pid = -1;
  int input = -1;             // the spooler's standard input
  std::FILE* said = nullptr;  // what it wrote to its standard output: its answer
  std::FILE* talk = nullptr;  // what it wrote to its standard error
};

// The lines the spooler wrote to f, line ends dropped at the end; at most a few lines,
// which is all a spooler says of a job.
std::string lines_of(std::FILE* f, bool first_only) {
  std::string text;
  char line[200];
  std::rewind(f);
  for (int n = 0; n < 8 && std::fgets(line, sizeof line, f); ++n) {
    text += line;
    if (first_only) break;
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// Sets up the child's descriptors and signals, then becomes the spooler. Only calls that
// are safe after fork.
[[noreturn]] void become(char* const* argv, int input, int said, int talk, int report) {
  ::dup2(input, STDIN_FILENO);
  ::dup2(said, STDOUT_FILENO);
  ::dup2(talk, STDERR_FILENO);
  // The program's own handlers and ignored signals are no business of the spooler.
  for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH})
    ::signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execvp(argv[0], argv);
  int err = errno;
  (void)!::write(report, &err, sizeof err);
  ::_exit(127);
}

// Forks and execs words; the exec's failure comes back through a pipe closed on exec, so
// a missing spooler is known here and not only by its status. 0 or the errno.
int start(const std::vector<std::string>& words, Started& s) {
  std::vector<char*> argv;
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  int data[2], report[2];
  if (::pipe2(data, O_CLOEXEC) != 0) return errno;
  if (::pipe2(report, O_CLOEXEC) != 0) {
    int err = errno;
    ::close(data[0]);
    ::close(data[1]);
    return err;
  }
  s.said = std::tmpfile();
  s.talk = std::tmpfile();
  sigset_t all, old;
  sigfillset(&all);
  ::sigprocmask(SIG_SETMASK, &all, &old);
  pid_t pid = s.said && s.talk ? ::fork() : -1;
  if (pid == 0) become(argv.data(), data[0], ::fileno(s.said), ::fileno(s.talk), report[1]);
  int err = pid < 0 ? errno : 0;
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
  ::close(data[0]);
  ::close(report[1]);
  if (pid > 0) {
    int exec_err = 0;
    ssize_t got;
    do got = ::read(report[0], &exec_err, sizeof exec_err);
    while (got < 0 && errno == EINTR);
    if (got == sizeof exec_err) {
      ::waitpid(pid, nullptr, 0);
      err = exec_err;
    }
  }
  ::close(report[0]);
  if (err) {
    ::close(data[1]);
    for (std::FILE* f : {s.said, s.talk})
      if (f) std::fclose(f);
    return err;
  }
  s.pid = pid;
  s.input = data[1];
  return 0;
}

// Waits for the spooler once its input is closed: 0 when it ended well, else EIO and the
// failure in words.
int wait_for(const Started& s, const std::string& command) {
  int status = 0;
  while (::waitpid(s.pid, &status, 0) < 0 && errno == EINTR) {
  }
  std::string said = lines_of(s.talk, true);
  if (said.empty()) said = lines_of(s.said, true);
  const std::string all_said = lines_of(s.said, false);
  std::fclose(s.said);
  std::fclose(s.talk);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    answer = all_said;
    return 0;
  }
  failure = command;
  if (WIFEXITED(status))
    failure += " termine avec le statut " + std::to_string(WEXITSTATUS(status));
  else
    failure += " arrete par le signal " + std::to_string(WTERMSIG(status));
  if (!said.empty()) failure += " (" + said + ")";
  return EIO;
}

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
  return text;
}

}  // namespace

bool printer_name(std::string_view name) {
  if (name.ends_with(':')) name.remove_suffix(1);
  std::string upper(name);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return std::toupper(c); });
  return upper == "PRN" || upper == "LPT1" || upper == "LPT2" || upper == "LPT3";
}

std::string printer_queue(std::string_view name) {
  if (name.ends_with(':')) name.remove_suffix(1);
  std::string key = "TAVU_";
  for (unsigned char c : name) key += static_cast<char>(std::toupper(c));
  for (const char* k : {key.c_str(), "TAVU_IMPRIMANTE"})
    if (const char* queue = std::getenv(k); queue && *queue) return queue;
  return "";
}

std::vector<std::string> spooler_words(bool lpr, const std::string& queue, bool raw) {
  std::vector<std::string> words{lpr ? "lpr" : "lp"};
  if (raw && lpr) words.push_back("-l");
  if (raw && !lpr) words.insert(words.end(), {"-o", "raw"});
  if (!queue.empty()) {
    words.push_back(lpr ? "-P" : "-d");
    words.push_back(queue);
  }
  return words;
}

std::unique_ptr<textfile::Writer> open_spooler(std::string_view name, bool raw) {
  failure.clear();
  answer.clear();
  const std::string queue = printer_queue(name);
  std::vector<std::string> words = spooler_words(false, queue, raw);
  Started s;
  int err = start(words, s);
  if (err == ENOENT) {  // no lp: the older BSD spooler may be there
    words = spooler_words(true, queue, raw);
    err = start(words, s);
    if (err == ENOENT) words = {"lp, lpr"};
  }
  if (err) {
    failure = words[0] + ": " + std::strerror(err);
    errno = err;
    return nullptr;
  }
  // A spooler that ends early must fail the writes, not end the program by SIGPIPE.
  struct sigaction ignore {
  }, old{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &old);
  std::string command = joined(words);
  // A job cut short is ended before the spooler sees the end of its input, which would
  // queue what it got as a whole job: a spooler cancels the job it is making on SIGTERM.
  const pid_t pid = s.pid;
  return textfile::Writer::adopt(
      s.input, raw ? textfile::Mode::text : textfile::Mode::binary,
      [s, command, old] {
        int result = wait_for(s, command);
        ::sigaction(SIGPIPE, &old, nullptr);
        return result;
      },
      [pid] { ::kill(pid, SIGTERM); });
}

const std::string& spooler_failure() {
  return failure;
}

const std::string& spooler_answer() {
  return answer;
}
