#include "engine/job/clean.h"

#include "engine/core/edition.h"

void clean_field(LIGNE& field, bool windowed) {
  // A store holds no zero byte, so its length is the text's.
  char* text = field.data();
  std::size_t n = field.size();
  if (windowed)
    n = strip_controls_and_trailing_blanks_n(text, n);
  else
    n = rctrl_n(text, rts_n(text, n));
  field.truncate(n);
}

void clean_field(LIGNE& field) {
  clean_field(field, edition().windowed);
}
