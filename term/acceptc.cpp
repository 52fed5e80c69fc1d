/*
 * Edits one field key by key, storing, erasing or ringing the bell until a key that is not
 * printable ends it.
 */
#include "term/acceptc.h"

#include "term/term_keys.h"
#include "term/term_screen.h"

int acceptc(char* buffer, int length, std::string_view refused) {
  int car = 1;
  int key = readchar(&car);
  int count = 0;
  buffer[0] = 0;
  while (car == 1 && key >= 32) {
    const bool taken = count < length && refused.find(static_cast<char>(key)) == refused.npos;
    // Typed keys here are at least 32, so 7 is free to mean the bell; DEL is exempt and still
    // erases in a full field.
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
      const char echo = static_cast<char>(key);
      out({&echo, 1});
    }
    key = readchar(&car);
  }
  buffer[count] = 0;
  return key;
}
