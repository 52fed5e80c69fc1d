#include "console/keydecoder.h"

#include <array>
#include <utility>
#include <vector>

#include "console/cp437.h"

namespace console {
namespace {

constexpr char ESC = 0x1b;
// A sequence longer than this is no key: it is dropped rather than waited for.
constexpr std::size_t kMaxSequence = 32;

Key ordinary(int c) {
  return {KeyKind::ordinary, c};
}
Key extended(int c) {
  return {KeyKind::extended, c};
}

constexpr Sequence kTable[] = {
    // Cursor keys, normal and application cursor mode.
    {"\x1b[A", {KeyKind::extended, ext::up}, "xterm VTE linux rxvt tmux screen"},
    {"\x1b[B", {KeyKind::extended, ext::down}, "xterm VTE linux rxvt tmux screen"},
    {"\x1b[C", {KeyKind::extended, ext::right}, "xterm VTE linux rxvt tmux screen"},
    {"\x1b[D", {KeyKind::extended, ext::left}, "xterm VTE linux rxvt tmux screen"},
    {"\x1bOA", {KeyKind::extended, ext::up}, "xterm VTE rxvt tmux screen (application mode)"},
    {"\x1bOB", {KeyKind::extended, ext::down}, "xterm VTE rxvt tmux screen (application mode)"},
    {"\x1bOC", {KeyKind::extended, ext::right}, "xterm VTE rxvt tmux screen (application mode)"},
    {"\x1bOD", {KeyKind::extended, ext::left}, "xterm VTE rxvt tmux screen (application mode)"},
    {"\x1b[1;5A", {KeyKind::extended, ext::up}, "xterm VTE tmux (Ctrl, Shift or Alt)"},
    {"\x1b[1;2B", {KeyKind::extended, ext::down}, "xterm VTE tmux (Ctrl, Shift or Alt)"},
    {"\x1b[a", {KeyKind::extended, ext::up}, "rxvt (Shift)"},
    {"\x1b[b", {KeyKind::extended, ext::down}, "rxvt (Shift)"},
    {"\x1b[c", {KeyKind::extended, ext::right}, "rxvt (Shift)"},
    {"\x1b[d", {KeyKind::extended, ext::left}, "rxvt (Shift)"},
    {"\x1bOa", {KeyKind::extended, ext::up}, "rxvt (Ctrl)"},
    {"\x1bOb", {KeyKind::extended, ext::down}, "rxvt (Ctrl)"},
    {"\x1bOc", {KeyKind::extended, ext::right}, "rxvt (Ctrl)"},
    {"\x1bOd", {KeyKind::extended, ext::left}, "rxvt (Ctrl)"},
    // Home and End: each family of terminals has its own.
    {"\x1b[H", {KeyKind::extended, ext::home}, "xterm VTE"},
    {"\x1bOH", {KeyKind::extended, ext::home}, "xterm VTE (application mode)"},
    {"\x1b[1~", {KeyKind::extended, ext::home}, "linux tmux screen"},
    {"\x1b[7~", {KeyKind::extended, ext::home}, "rxvt"},
    {"\x1b[F", {KeyKind::extended, ext::end}, "xterm VTE"},
    {"\x1bOF", {KeyKind::extended, ext::end}, "xterm VTE (application mode)"},
    {"\x1b[4~", {KeyKind::extended, ext::end}, "linux tmux screen"},
    {"\x1b[8~", {KeyKind::extended, ext::end}, "rxvt"},
    // The editing keypad.
    {"\x1b[2~", {KeyKind::extended, ext::ins}, "xterm VTE linux rxvt tmux screen"},
    {"\x1b[3~", {KeyKind::extended, ext::del}, "xterm VTE linux rxvt tmux screen"},
    {"\x1b[5~", {KeyKind::extended, ext::pgup}, "xterm VTE linux rxvt tmux screen"},
    {"\x1b[6~", {KeyKind::extended, ext::pgdn}, "xterm VTE linux rxvt tmux screen"},
    {"\x1b[3;5~", {KeyKind::extended, ext::del}, "xterm VTE tmux (Ctrl, Shift or Alt)"},
    {"\x1b[3$", {KeyKind::extended, ext::del}, "rxvt (Shift)"},
    {"\x1b[5^", {KeyKind::extended, ext::pgup}, "rxvt (Ctrl)"},
    {"\x1b[6@", {KeyKind::extended, ext::pgdn}, "rxvt (Ctrl+Shift)"},
    // Function keys F1..F4.
    {"\x1bOP", {KeyKind::extended, ext::f1}, "xterm VTE tmux screen"},
    {"\x1bOQ", {KeyKind::extended, ext::f1 + 1}, "xterm VTE tmux screen"},
    {"\x1bOR", {KeyKind::extended, ext::f1 + 2}, "xterm VTE tmux screen"},
    {"\x1bOS", {KeyKind::extended, ext::f1 + 3}, "xterm VTE tmux screen"},
    {"\x1b[1;2P", {KeyKind::extended, ext::f1}, "xterm VTE (Shift, Ctrl or Alt)"},
    {"\x1b[1;5S", {KeyKind::extended, ext::f1 + 3}, "xterm VTE (Shift, Ctrl or Alt)"},
    {"\x1bO2P", {KeyKind::extended, ext::f1}, "older xterm, konsole (Shift)"},
    {"\x1b[11~", {KeyKind::extended, ext::f1}, "rxvt, xterm in VT220 mode"},
    {"\x1b[12~", {KeyKind::extended, ext::f1 + 1}, "rxvt, xterm in VT220 mode"},
    {"\x1b[13~", {KeyKind::extended, ext::f1 + 2}, "rxvt, xterm in VT220 mode"},
    {"\x1b[14~", {KeyKind::extended, ext::f1 + 3}, "rxvt, xterm in VT220 mode"},
    {"\x1b[[A", {KeyKind::extended, ext::f1}, "linux"},
    {"\x1b[[B", {KeyKind::extended, ext::f1 + 1}, "linux"},
    {"\x1b[[C", {KeyKind::extended, ext::f1 + 2}, "linux"},
    {"\x1b[[D", {KeyKind::extended, ext::f1 + 3}, "linux"},
    {"\x1b[[E", {KeyKind::extended, ext::f1 + 4}, "linux"},
    // Function keys F5..F10: the same on every terminal (F5 but on the Linux console).
    {"\x1b[15~", {KeyKind::extended, ext::f1 + 4}, "xterm VTE rxvt tmux screen"},
    {"\x1b[17~", {KeyKind::extended, ext::f1 + 5}, "xterm VTE linux rxvt tmux screen"},
    {"\x1b[18~", {KeyKind::extended, ext::f1 + 6}, "xterm VTE linux rxvt tmux screen"},
    {"\x1b[19~", {KeyKind::extended, ext::f1 + 7}, "xterm VTE linux rxvt tmux screen"},
    {"\x1b[20~", {KeyKind::extended, ext::f1 + 8}, "xterm VTE linux rxvt tmux screen"},
    {"\x1b[21~", {KeyKind::extended, ext::f10}, "xterm VTE linux rxvt tmux screen"},
    {"\x1b[21;2~", {KeyKind::extended, ext::f10}, "xterm VTE (Shift, Ctrl or Alt)"},
    // Shift-Tab, and the keypad's Enter in application keypad mode.
    {"\x1b[Z", {KeyKind::extended, ext::shift_tab}, "xterm VTE linux rxvt tmux screen"},
    {"\x1bOM", {KeyKind::ordinary, 13}, "xterm VTE rxvt tmux screen (application keypad)"},
};

// A sequence reduced to what tells keys apart: the introducer ('[', 'O', or 'L' for the
// Linux console's ESC [ [), the first parameter (-1 when none) and the final byte.
// Modifier parameters are dropped here, which is why modified keys decode bare.
struct Canon {
  char intro = 0;
  int param = -1;
  char final = 0;
  bool valid = true;
  bool operator==(const Canon&) const = default;
};

bool is_param_byte(unsigned char c) {
  return c >= 0x30 && c <= 0x3f;
}
bool is_intermediate(unsigned char c) {
  return c >= 0x20 && c <= 0x2f && c != '$';
}
// rxvt ends modified keys with $, ^ or @ instead of ~.
bool is_final(unsigned char c) {
  return c == '$' || (c >= 0x40 && c <= 0x7e);
}

Canon canonical(char intro, std::string_view params, char final) {
  Canon c;
  c.intro = intro;
  c.final = final;
  if (final == '$' || final == '^' || final == '@') c.final = '~';
  std::size_t semi = params.find(';');
  std::string_view first = params.substr(0, semi);
  if (intro == 'O') return c;  // ESC O takes no parameter but a modifier
  if (!first.empty()) {
    int v = 0;
    for (char d : first) {
      if (d < '0' || d > '9' || v > 9999) {
        c.valid = false;  // private or malformed parameters: no key sends these
        return c;
      }
      v = v * 10 + (d - '0');
    }
    c.param = v;
  }
  // xterm sends a modified letter-final key as ESC [ 1 ; m X.
  if (c.final != '~' && c.param == 1) c.param = -1;
  return c;
}

struct Parsed {
  Step::Status status;
  Canon canon;
  std::size_t used;
};

// Parses an ESC [ or ESC O sequence starting at bytes[0] == ESC, bytes[1] == intro.
Parsed parse_sequence(std::string_view b, bool timed_out) {
  const char intro = b[1];
  std::size_t i = 2;
  if (intro == '[' && b.size() > 2 && b[2] == '[') {  // Linux console F1..F5
    if (b.size() < 4) return {timed_out ? Step::swallowed : Step::incomplete, {}, b.size()};
    auto c = static_cast<unsigned char>(b[3]);
    if (c >= 0x40 && c <= 0x7e) return {Step::found, canonical('L', {}, b[3]), 4};
    return {Step::swallowed, {}, 3};
  }
  for (; i < b.size(); ++i) {
    auto c = static_cast<unsigned char>(b[i]);
    if (is_param_byte(c) || (intro == '[' && is_intermediate(c))) continue;
    if (is_final(c)) return {Step::found, canonical(intro, b.substr(2, i - 2), b[i]), i + 1};
    return {Step::swallowed, {}, i};  // broken off by a control or high byte: keep that one
  }
  if (timed_out || b.size() > kMaxSequence) return {Step::swallowed, {}, b.size()};
  return {Step::incomplete, {}, 0};
}

const std::vector<std::pair<Canon, Key>>& canon_table() {
  static const std::vector<std::pair<Canon, Key>> table = [] {
    std::vector<std::pair<Canon, Key>> t;
    for (const Sequence& s : kTable) t.emplace_back(parse_sequence(s.bytes, true).canon, s.key);
    return t;
  }();
  return table;
}

Step lookup(const Parsed& p) {
  if (p.status != Step::found) return {p.status, {}, p.used};
  if (p.canon.valid)
    for (const auto& [canon, key] : canon_table())
      if (canon == p.canon) return {Step::found, key, p.used};
  return {Step::swallowed, {}, p.used};
}

Step decode_escape(std::string_view b, bool timed_out) {
  if (b.size() == 1)
    return timed_out ? Step{Step::found, ordinary(27), 1} : Step{Step::incomplete, {}, 0};
  const auto c = static_cast<unsigned char>(b[1]);
  if (c == '[' || c == 'O') {
    // Escape then [ or O typed by hand, with nothing after: Alt + that character.
    if (b.size() == 2) {
      if (!timed_out) return {Step::incomplete, {}, 0};
      return {Step::found, {KeyKind::alt, c}, 2};
    }
    return lookup(parse_sequence(b, timed_out));
  }
  // Escape twice: the user wants Escape, now. (Escape before a whole sequence is how
  // rxvt sends Alt with a cursor key: the sequence that follows is a key of its own.)
  if (c == ESC) {
    const bool sequence_follows = b.size() > 2 && (b[2] == '[' || b[2] == 'O');
    return {Step::found, ordinary(27), sequence_follows ? 1u : 2u};
  }
  // Many terminals keep F1 and F10 for themselves: Escape and a digit stand in for them.
  if (c >= '1' && c <= '9') return {Step::found, extended(ext::f1 + (c - '1')), 2};
  if (c == '0') return {Step::found, extended(ext::f10), 2};
  if (c >= 0x20 && c <= 0x7e) return {Step::found, {KeyKind::alt, c}, 2};
  return {Step::found, ordinary(27), 1};  // Escape, then a key of its own
}

// Reads one UTF-8 character and gives its CP437 byte.
Step decode_utf8(std::string_view b, bool timed_out) {
  const auto lead = static_cast<unsigned char>(b[0]);
  std::size_t n;
  char32_t cp;
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 1, cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 2, cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 3, cp = lead & 0x07;
  } else {
    return {Step::found, {KeyKind::rejected, lead}, 1};
  }
  for (std::size_t i = 1; i <= n; ++i) {
    if (i >= b.size()) {
      if (timed_out) return {Step::found, {KeyKind::rejected, lead}, b.size()};
      return {Step::incomplete, {}, 0};
    }
    auto c = static_cast<unsigned char>(b[i]);
    if ((c & 0xC0) != 0x80) return {Step::found, {KeyKind::rejected, lead}, i};
    cp = (cp << 6) | (c & 0x3F);
  }
  constexpr char32_t least[4] = {0, 0x80, 0x800, 0x10000};
  bool valid = cp >= least[n] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
  auto byte = valid ? unicode_to_cp437(cp) : std::nullopt;
  if (!byte || *byte < 128) return {Step::found, {KeyKind::rejected, static_cast<int>(cp)}, n + 1};
  return {Step::found, ordinary(*byte), n + 1};
}

bool is_erase(unsigned char c, const DecoderSettings& s) {
  // VERASE may be disabled (0) or set to a key we need as itself.
  return c == s.erase && s.erase != 0 && s.erase != ESC && s.erase != 13 &&
         (s.erase < 0x20 || s.erase == 0x7f);
}

}  // namespace

std::span<const Sequence> sequences() {
  return kTable;
}

Step decode_step(std::string_view bytes, bool timed_out, const DecoderSettings& settings) {
  const auto b0 = static_cast<unsigned char>(bytes[0]);
  if (b0 == ESC) return decode_escape(bytes, timed_out);
  if (b0 >= 0x80 && settings.utf8) return decode_utf8(bytes, timed_out);
  if (b0 >= 0x80 && settings.narrow) {
    const int cp437 = (*settings.narrow)[b0];
    return {Step::found, cp437 < 0 ? Key{KeyKind::rejected, b0} : ordinary(cp437), 1};
  }
  if (is_erase(b0, settings)) return {Step::found, ordinary(127), 1};
  return {Step::found, ordinary(b0), 1};
}

void KeyDecoder::feed(std::string_view bytes, long long now_ms) {
  pending_.append(bytes);
  last_ = now_ms;
}

std::optional<Key> KeyDecoder::next(long long now_ms) {
  if (std::optional<Key> back = std::exchange(put_back_, std::nullopt)) return back;
  const bool timed_out = now_ms - last_ >= escape_timeout_ms;
  while (!pending_.empty()) {
    Step s = decode_step(pending_, timed_out, settings_);
    if (s.status == Step::incomplete) return std::nullopt;
    pending_.erase(0, s.used);
    if (s.status == Step::found) return s.key;
  }
  return std::nullopt;
}

int KeyDecoder::wait_ms(long long now_ms) const {
  if (put_back_) return 0;
  if (pending_.empty()) return -1;
  long long left = last_ + escape_timeout_ms - now_ms;
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace console
