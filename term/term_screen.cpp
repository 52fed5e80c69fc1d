/*
 * Sends plain text, formatted text and cursor sequences alike through out(), which hands them to
 * the shared sink or, while that is empty, to stdout.
 */
#include "term/term_screen.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {
std::function<void(std::string_view)> sink;
}

void out(std::string_view text) {
  if (sink) {
    sink(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
}

void outf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // Measuring the length uses up args, so the pass that writes the text needs a copy taken
  // beforehand.
  va_list again;
  va_copy(again, args);
  int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (n > 0) {
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, again);
    text.pop_back();
    out(text);
  }
  va_end(again);
}

void set_screen_sink(std::function<void(std::string_view)> s) {
  sink = std::move(s);
}

// ESC [ H homes the cursor, ESC [ 2 J erases the whole display.
void CLS() {
  out("\x1b[H\x1b[2J");
}

void pos(int ligne, int colonne) {
  outf("%c[%d;%dH", 27, ligne, colonne);
}
