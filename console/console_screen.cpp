#include "console/console_screen.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/console_terminal.h"
#include "console/screen_charset.h"

namespace console {
namespace {

void write_all(int fd, std::string_view bytes) {
  if (!terminal_gone()) write_fully(fd, bytes.data(), bytes.size());
}

// Bytes below 128 pass as they are (text, and the escape sequences of the screens); the
// others are CP437 characters, sent in the terminal's own set.
void write_fd(int fd, std::string_view bytes) {
  const ScreenCharset& charset = screen_charset();
  std::string shown;
  shown.reserve(bytes.size());
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 128)
      shown += c;
    else
      shown += charset.glyph(b);
  }
  write_all(fd, shown);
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
  if (FILE* f = translating_stream(fd)) {
    stream = f;
    return;
  }
  setvbuf(stream, nullptr, _IONBF, 0);
}

}  // namespace

bool utf8_screen() {
  return screen_charset().utf8();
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
