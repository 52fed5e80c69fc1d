#pragma once
// The scan codes of the keys that end an entry in tavu's windows (a key without a
// character ends a line; these say which).

constexpr int SCAN_F1 = 59;   ///< F1 (or Esc 1): the attribute window
constexpr int SCAN_F10 = 68;  ///< F10 (or Esc 0): abandon
constexpr int SCAN_UP = 72;   ///< Up: back to the previous field or line
