/*
 * Judges a TERM value by its text alone, consulting no terminal database.
 */
#include "console/term_type.h"

#include <string_view>

namespace console {

bool cursor_addressing(const char* term) {
  return term && *term && std::string_view(term) != "dumb";
}

}  // namespace console
