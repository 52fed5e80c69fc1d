#include "console/console_screen.h"

#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/cp437.h"
#include "console/console_terminal.h"

namespace console {
namespace {

void write_all(int fd, std::string_view bytes) {
  if (!terminal_gone()) write_fully(fd, bytes.data(), bytes.size());
}

void write_fd(int fd, std::string_view bytes) {
  if (!utf8_screen()) {
    write_all(fd, bytes);
    return;
  }
  std::string utf8;
  append_screen_utf8(utf8, bytes);
  write_all(fd, utf8);
}

// A stdio stream over a descriptor that translates what passes through it.
ssize_t cookie_write(void* cookie, const char* buf, size_t size) {
  write_fd(static_cast<int>(reinterpret_cast<intptr_t>(cookie)), {buf, size});
  return static_cast<ssize_t>(size);
}

FILE* translating_stream(int fd) {
  cookie_io_functions_t io{};
  io.write = cookie_write;
  FILE* f = fopencookie(reinterpret_cast<void*>(static_cast<intptr_t>(fd)), "w", io);
  if (f) setvbuf(f, nullptr, _IONBF, 0);
  return f;
}

void prepare(FILE*& stream, int fd) {
  if (!isatty(fd)) return;
  std::fflush(stream);
  if (utf8_screen()) {
    if (FILE* f = translating_stream(fd)) {
      stream = f;
      return;
    }
  }
  setvbuf(stream, nullptr, _IONBF, 0);
}

bool find_utf8() {
  // Asks the C library what the user's locale is, then goes back to the "C" locale the
  // programs work in, so no character test or number reading changes behind them.
  const char* old = std::setlocale(LC_CTYPE, nullptr);
  std::string keep = old ? old : "C";
  bool utf8 = false;
  if (std::setlocale(LC_CTYPE, "")) utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  std::setlocale(LC_CTYPE, keep.c_str());
  return utf8;
}

}  // namespace

bool utf8_screen() {
  static const bool utf8 = find_utf8();
  return utf8;
}

void start_screen() {
  static bool started = false;
  if (started) return;
  started = true;
  prepare(stdout, STDOUT_FILENO);
  prepare(stderr, STDERR_FILENO);
}

void write_screen(std::string_view cp437) {
  std::fflush(stdout);  // keep the order of what stdio and this wrote
  write_fd(STDOUT_FILENO, cp437);
}

void write_bytes(std::string_view bytes) {
  std::fflush(stdout);
  write_all(STDOUT_FILENO, bytes);
}

void bell() {
  write_screen("\a");
}

}  // namespace console
