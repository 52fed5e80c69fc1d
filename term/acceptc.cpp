#include "term/acceptc.h"

#include <algorithm>
#include <cstring>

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

}  // namespace

int acceptc(char* buffer, int length, std::string_view refused, TabKey tab) {
  buffer[0] = 0;
  return acceptc_more(buffer, length, refused, tab);
}

int acceptc_more(char* buffer, int length, std::string_view refused, TabKey tab) {
  int count = static_cast<int>(strnlen(buffer, static_cast<std::size_t>(std::max(length, 0))));
  out(console::visible({buffer, static_cast<std::size_t>(count)}));
  int car = 1;
  int key = readchar(&car);
  while (typed(car, key, tab, count)) {
    const bool taken = count < length && refused.find(static_cast<char>(key)) == refused.npos;
    if (!taken && key != 127) key = 7;
    if (key == 7) {
      out("\a");
    } else if (key == 127) {
      if (count > 0) {
        outf("%c %c", 8, 8);
        --count;
      } else {
        out("\a");
      }
    } else {
      buffer[count++] = static_cast<char>(key);
      // A Tab shows as the screens show every control character, in the one column the
      // erase of DEL takes back.
      const char echo = static_cast<char>(key);
      out(console::visible({&echo, 1}));
    }
    key = readchar(&car);
  }
  buffer[count] = 0;
  return key;
}
