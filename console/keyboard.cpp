/*
 * Turns terminal bytes into keys, blocking until one is complete. next_key asks the decoder first,
 * then polls the terminal and the wake pipe, and fill feeds what it reads into that same decoder.
 * read_key sits on top and recasts Alt keys, using us_scan_code for letters.
 */
#include "console/keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "console/console_screen.h"
#include "console/console_terminal.h"
#include "console/screen_charset.h"

namespace console {
namespace {

long long now_ms() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

KeyDecoder& decoder() {
  // Built at the first key read, so the erase character and character set stay fixed from then on.
  static KeyDecoder d = [] {
    const ScreenCharset& charset = screen_charset();
    return KeyDecoder(
        DecoderSettings{erase_char(), charset.utf8(), charset.utf8() ? nullptr : &charset.typed()});
  }();
  return d;
}

[[noreturn]] void input_ended(bool error) {
  // After a read error the screen takes no more bytes, so the restore at exit resets only the
  // settings.
  if (error) mark_terminal_gone();
  std::exit(1);
}

// Reads what the terminal has sent into the decoder.
void fill(int fd) {
  char buf[128];
  ssize_t n = read(fd, buf, sizeof buf);
  if (n > 0) {
    decoder().feed({buf, static_cast<std::size_t>(n)}, now_ms());
    return;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  input_ended(n < 0);
}

// Key rows of a US keyboard, unshifted then shifted, from scan code 2 onwards.
struct ScanRow {
  int first;
  const char* plain;
  const char* shifted;
};
// A key's code is its row's first plus its index: s and S, at index 1 of the row from 30, give 31.
constexpr ScanRow kRows[] = {
    {2, "1234567890-=", "!@#$%^&*()_+"},
    {16, "qwertyuiop[]", "QWERTYUIOP{}"},
    {30, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {43, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
};

}  // namespace

Key next_key() {
  enter_raw();
  const int fd = input_fd();
  for (;;) {
    if (auto k = decoder().next(now_ms())) {
      if (k->kind == KeyKind::rejected) {
        bell();
        continue;
      }
      return *k;
    }
    struct pollfd fds[2] = {{fd, POLLIN, 0}, {wake_fd(), POLLIN, 0}};
    // An unfinished sequence bounds the wait: on timeout the loop asks the decoder again, and the
    // silence settles it.
    int r = poll(fds, fds[1].fd >= 0 ? 2 : 1, decoder().wait_ms(now_ms()));
    if (r < 0) {
      if (errno == EINTR) continue;
      input_ended(true);
    }
    if (fds[1].fd >= 0 && (fds[1].revents & POLLIN)) take_events();
    // Hang-ups and errors go to fill too, where read tells remaining data from the end.
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) fill(fd);
  }
}

ProgramKey read_key() {
  Key k = next_key();
  if (k.kind == KeyKind::alt) {
    unsigned char c = static_cast<unsigned char>(k.code);
    if (std::isalpha(c)) return {true, us_scan_code(c)};
    // The character is the next key read, after the Escape.
    decoder().put_back({KeyKind::ordinary, c});
    // The decoder returns the put-back key before any pending bytes, so Alt+; reads as 27, then
    // the semicolon.
    return {false, 27};
  }
  return {k.kind == KeyKind::extended, k.code};
}

int us_scan_code(unsigned char c) {
  switch (c) {
    case 27:
      return 1;
    case 8:
    case 127:
      return 14;
    case 9:
      return 15;
    case 13:
      return 28;
    case ' ':
      return 57;
    default:
      break;
  }
  for (const ScanRow& row : kRows) {
    for (int i = 0; row.plain[i]; ++i)
      if (row.plain[i] == c || row.shifted[i] == c) return row.first + i;
  }
  return 0;
}

}  // namespace console
