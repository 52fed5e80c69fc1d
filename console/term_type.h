#pragma once
// What the terminal named by TERM can do, as far as the programs care.

namespace console {

/// True when term (the value of TERM) names a terminal that can place the cursor: set,
/// not empty and not "dumb", the entry of terminals that only print line after line.
bool cursor_addressing(const char* term);

}  // namespace console
