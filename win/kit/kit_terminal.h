#pragma once
// The real terminal as the kit's display and keyboard, over the console layer.

#include <memory>

#include "win/kit/kit_keys.h"

/// The terminal as a display: taken on first use (raw mode, the alternate screen), given
/// back as found on every way out; repainted whole after a resize or a stop.
std::unique_ptr<Display> make_terminal_display();

/// The terminal's keys as BIOS pairs. When the input ends the program ends (status 1),
/// the terminal restored.
std::unique_ptr<BiosKeySource> make_terminal_keys();
