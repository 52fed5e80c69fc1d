#pragma once
// Turns the bytes a terminal sends for its keys into the key codes of a PC keyboard.
// Nothing here reads a clock or a file: the decoder is handed bytes and the time they
// came, so its tests feed it strings and invented milliseconds.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace console {

/// The PC extended codes the terminals' cursor and function keys decode to.
namespace ext {
constexpr int shift_tab = 15;
constexpr int f1 = 59;  ///< F1..F10 are 59..68
constexpr int f2 = 60;
constexpr int f3 = 61;
constexpr int f10 = 68;
constexpr int home = 71;
constexpr int up = 72;
constexpr int pgup = 73;
constexpr int left = 75;
constexpr int right = 77;
constexpr int end = 79;
constexpr int down = 80;
constexpr int pgdn = 81;
constexpr int ins = 82;
constexpr int del = 83;
}  // namespace ext

/// What kind of key a decoded key is.
enum class KeyKind {
  ordinary,  ///< a character: code 0..255, typed characters in code page 437
  extended,  ///< a cursor or function key: code is its PC extended code
  alt,       ///< Escape then a printable character (how terminals send Alt + key): code is it
  rejected,  ///< a typed character that code page 437 lacks; the caller rings the bell
};

/// One decoded key.
struct Key {
  KeyKind kind;
  int code;
  bool operator==(const Key&) const = default;
};

/// How to read what this terminal sends.
struct DecoderSettings {
  unsigned char erase = 127;  ///< termios VERASE: the byte of the erasing key, decoded as 127
  bool utf8 = true;           ///< typed characters arrive in UTF-8 (else as single bytes)
  /// Without UTF-8: the CP437 byte each typed byte 128..255 stands for, -1 when code page
  /// 437 lacks it; null takes those bytes as they are.
  const std::array<short, 256>* narrow = nullptr;
};

/// One row of the sequence table: the bytes some terminals send and the key they mean.
struct Sequence {
  const char* bytes;
  Key key;
  const char* terminals;
};

/// The escape sequences recognised. Modifier forms of the same keys (xterm's
/// ESC [ 1 ; m A, ESC [ n ; m ~, rxvt's ESC [ n ^ / $ / @) decode as the bare key.
std::span<const Sequence> sequences();

/// Silence after an Escape that makes it a key of its own rather than a sequence's start:
/// about a second, as terminal libraries have long waited. Escape then a key typed by hand
/// (well under a second apart) is still one key, and so is a sequence split over a slow
/// link; a second Escape makes the first one a key at once.
constexpr int escape_timeout_ms = 1000;

/// What decode_step found at the start of the bytes.
struct Step {
  enum Status { found, swallowed, incomplete } status;
  Key key;           ///< when status is found
  std::size_t used;  ///< bytes consumed (found, swallowed)
};

/// Decodes the first key of bytes (not empty). timed_out says no more bytes will come to
/// complete a started sequence: then a lone Escape is the key 27 and a cut sequence is
/// swallowed. Unknown sequences are swallowed whole.
Step decode_step(std::string_view bytes, bool timed_out, const DecoderSettings& settings);

/// Keeps the bytes not yet decoded between reads, and the time the last ones came: all
/// that was typed and not yet handed out.
class KeyDecoder {
 public:
  explicit KeyDecoder(DecoderSettings settings = {}) : settings_(settings) {}
  /// Hands bytes that arrived at now_ms.
  void feed(std::string_view bytes, long long now_ms);
  /// The next key, if one is complete at now_ms.
  std::optional<Key> next(long long now_ms);
  /// Puts key before the bytes still waiting: the next call of next() returns it.
  void put_back(Key key) { put_back_ = key; }
  /// Milliseconds after now_ms at which next() will settle the bytes still waiting;
  /// -1 when nothing waits.
  int wait_ms(long long now_ms) const;

 private:
  DecoderSettings settings_;
  std::string pending_;
  std::optional<Key> put_back_;
  long long last_ = 0;
};

}  // namespace console
