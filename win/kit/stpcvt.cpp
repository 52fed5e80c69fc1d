// Text conversions of the kit.

#include "text/clean_text.h"
#include "win/kit/kit.h"

char* stpcvt(char* text, int options) {
  // The printing run cleans record fields with this; the rule lives with the engine's
  // other field cleaning, so both editions' rules are found in one place.
  if (text && options == STP_CLEAN) strip_controls_and_trailing_blanks(text);
  return text;
}
