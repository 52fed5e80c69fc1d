#include "term/acceptc.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "console/screen_charset.h"
#include "term/term_keys.h"
#include "term/term_screen.h"

namespace {

// A key the field may hold: a printable one, 127 and the codes 128 to 255, and a Tab
// that the field takes as its first character.
bool typed(int car, int key, TabKey tab, int count) {
  if (car != 1) return false;
  return key >= 32 || (key == '\t' && tab == TabKey::first_typed && count == 0);
}

// The text of buffer's count characters that a field of columns columns shows: all of it,
// or its last columns characters.
std::string_view tail(const char* buffer, int count, int columns) {
  const int from = std::max(count - std::max(columns, 0), 0);
  return {buffer + from, static_cast<std::size_t>(count - from)};
}

// The field shows the tail of its text again, from its first column: the cursor goes back
// over the shown characters first.
void show_again(const char* buffer, int count, int columns, int& shown) {
  out(std::string(static_cast<std::size_t>(shown), '\b'));
  const std::string_view text = tail(buffer, count, columns);
  out(console::visible(text));
  shown = static_cast<int>(text.size());
}

int edit(char* buffer, int length, std::string_view refused, TabKey tab, int columns) {
  int count = static_cast<int>(strnlen(buffer, static_cast<std::size_t>(std::max(length, 0))));
  const std::string_view first = tail(buffer, count, columns);
  out(console::visible(first));
  int shown = static_cast<int>(first.size());
  int car = 1;
  int key = readchar(&car);
  while (typed(car, key, tab, count)) {
    const bool taken = count < length && refused.find(static_cast<char>(key)) == refused.npos;
    if (!taken && key != 127) key = 7;
    if (key == 7) {
      out("\a");
    } else if (key == 127) {
      if (count > columns) {
        buffer[--count] = 0;
        show_again(buffer, count, columns, shown);
      } else if (count > 0) {
        outf("%c %c", 8, 8);
        --count;
        --shown;
      } else {
        out("\a");
      }
    } else {
      buffer[count++] = static_cast<char>(key);
      if (count > columns) {
        show_again(buffer, count, columns, shown);
      } else {
        // A Tab shows as the screens show every control character, in the one column the
        // erase of DEL takes back.
        const char echo = static_cast<char>(key);
        out(console::visible({&echo, 1}));
        ++shown;
      }
    }
    key = readchar(&car);
  }
  buffer[count] = 0;
  return key;
}

}  // namespace

int acceptc(char* buffer, int length, std::string_view refused, TabKey tab) {
  buffer[0] = 0;
  return acceptc_more(buffer, length, refused, tab);
}

int acceptc_more(char* buffer, int length, std::string_view refused, TabKey tab) {
  return edit(buffer, length, refused, tab, length);
}

int acceptc_scrolling(char* buffer, int length, int columns) {
  return edit(buffer, length, {}, TabKey::ends, columns);
}
