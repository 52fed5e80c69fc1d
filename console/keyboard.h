#pragma once
// Blocking key reads from the terminal, through the key decoder.
#include "console/keydecoder.h"

namespace console {

/// Waits for the next key: raw mode is entered first if needed, a lone Escape is told
/// from a sequence by its silence, a typed character code page 437 lacks rings the bell
/// and is skipped, and the repaint hook runs when a signal asked for it. When the
/// terminal's input ends (hang-up, end of a piped input) the program ends with status 1.
Key next_key();

/// A key as the DOS console gave it to programs.
struct ProgramKey {
  bool extended;  ///< a function or cursor key (the DOS zero byte, then the code)
  int code;       ///< the character 0..255, or the extended code
};

/// Waits for the next key as a program reads it: Alt + a letter or digit becomes the
/// extended code of its key on a US keyboard, as DOS reported it; other Alt keys give
/// Escape then the character.
ProgramKey read_key();

/// The scan code of the key that types c on a US keyboard (0 when none), as the PC BIOS
/// reported it beside the character.
int us_scan_code(unsigned char c);

}  // namespace console
