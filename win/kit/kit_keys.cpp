#include "win/kit/kit_keys.h"

#include <cctype>
#include <string_view>

#include "console/keyboard.h"

namespace {

// The letters of the French keyboard's three letter rows, from the first key's scan code.
struct LetterRow {
  int first;
  std::string_view letters;
};
constexpr LetterRow azerty_rows[] = {{16, "AZERTYUIOP"}, {30, "QSDFGHJKLM"}, {44, "WXCVBN"}};

constexpr int escape = 27;
constexpr int backspace = 8;
constexpr int del = 127;

}  // namespace

int azerty_scan_code(int letter) {
  if (letter < 0 || letter > 127 || !std::isalpha(letter)) return 0;
  char up = static_cast<char>(std::toupper(letter));
  for (const LetterRow& row : azerty_rows) {
    std::size_t at = row.letters.find(up);
    if (at != std::string_view::npos) return row.first + static_cast<int>(at);
  }
  return 0;
}

BiosKey bios_char_key(int ch) {
  if (ch == del) ch = backspace;  // the terminal's erase key is the PC's Backspace
  // Ctrl + letter arrives as its control code; the BIOS gave the letter key's scan code.
  bool control_letter = ch >= 1 && ch <= 26 && ch != backspace && ch != 9 && ch != 13;
  int scan = console::us_scan_code(static_cast<unsigned char>(control_letter ? 'a' + ch - 1 : ch));
  if (ch == 0) scan = 3;  // Ctrl-@ is Ctrl on the key of 2 and @
  return BiosKey{ch, ch > 127 ? 0 : scan};
}

int bios_keys(const console::Key& key, BiosKey out[2]) {
  switch (key.kind) {
    case console::KeyKind::ordinary:
      out[0] = bios_char_key(key.code);
      return 1;
    case console::KeyKind::extended:
      out[0] = BiosKey{0, key.code};
      return 1;
    case console::KeyKind::alt:
      if (int scan = azerty_scan_code(key.code)) {
        out[0] = BiosKey{0, scan};
        return 1;
      }
      out[0] = bios_char_key(escape);
      out[1] = bios_char_key(key.code);
      return 2;
    case console::KeyKind::rejected:
      break;
  }
  return 0;
}
