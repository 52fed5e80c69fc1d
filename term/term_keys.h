#pragma once
// Raw key reads of the terminal edition, and the key codes of its own that its screens
// test; the extended codes (Up, Down, F1, ...) are console::ext's.
#include <functional>

/// Enter: validates a field or a menu entry.
inline constexpr int KEY_ENTER = 13;
/// The leave key (extended): F10, or Escape then 0, on a terminal.
inline constexpr int KEY_LEAVE = 69;

/// Waits for one key without echo and returns its code, 0..255; *car is set to 1 for an
/// ordinary key, 0 for an extended key (then the code is the extended code).
int readchar(int* car);

/// Where readchar takes its keys from: a function with readchar's contract.
using KeySource = std::function<int(int* car)>;
/// Tests: reads keys from source instead of the terminal; an empty function puts the
/// terminal back.
void set_key_source(KeySource source);
