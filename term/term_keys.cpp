#include "term/term_keys.h"

#include "console/keyboard.h"

namespace {

KeySource source;

int read_terminal(int* car) {
  console::ProgramKey k = console::read_key();
  *car = k.extended ? 0 : 1;
  // No key of a PC keyboard sent the leave key's code through the DOS console; on a
  // terminal F10 (or Escape then 0) is the leave key.
  if (k.extended && k.code == console::ext::f10) return KEY_LEAVE;
  return k.code;
}

}  // namespace

int readchar(int* car) {
  return source ? source(car) : read_terminal(car);
}

void set_key_source(KeySource s) {
  source = std::move(s);
}
