#pragma once
// One character set a job can name: UTF-8, a code page of one byte per character, or any
// other encoding the C library's iconv knows. Each is a way between bytes and Unicode
// characters; the tables of a code page are asked from iconv once, when it is named, so
// that a conversion never calls iconv for an ordinary character.
#include <iconv.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

/// What decode gives for a byte sequence that is no character of the set.
constexpr char32_t NO_CHARACTER = 0xFFFFFFFF;

/// Decodes the UTF-8 character that starts at p (p < end) into ch, NO_CHARACTER for bytes
/// that are none (the longest start of one, at least a byte); returns the bytes taken.
inline std::size_t decode_utf8(const unsigned char* p, const unsigned char* end, char32_t& ch) {
  const unsigned lead = p[0];
  if (lead < 0x80) {
    ch = lead;
    return 1;
  }
  // The bytes a lead byte needs after it, and the range its first one must fall in: so
  // that no character is written longer than it must be, and no surrogate or number
  // beyond Unicode gets through.
  std::size_t need = 0;
  unsigned lo = 0x80, hi = 0xBF;
  char32_t cp = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1, cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2, cp = lead & 0x0F;
    lo = lead == 0xE0 ? 0xA0 : 0x80;
    hi = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3, cp = lead & 0x07;
    lo = lead == 0xF0 ? 0x90 : 0x80;
    hi = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    ch = NO_CHARACTER;
    return 1;
  }
  std::size_t n = 1;
  for (; n <= need; ++n) {
    // A sequence cut short is one bad character; the byte that cut it starts the next.
    if (p + n >= end || p[n] < lo || p[n] > hi) {
      ch = NO_CHARACTER;
      return n;
    }
    lo = 0x80, hi = 0xBF;
    cp = cp << 6 | (p[n] & 0x3F);
  }
  ch = cp;
  return n;
}

class Charset {
 public:
  enum class Kind {
    utf8,         ///< UTF-8, decoded and encoded here
    single_byte,  ///< one byte per character, by tables
    multi_byte,   ///< another encoding, by iconv a character at a time
  };

  /// The set of an iconv name ("UTF-8" and its spellings are UTF-8 itself); null when iconv
  /// does not know the name. ascii() then says whether the programs can work in it.
  static std::unique_ptr<Charset> open(const std::string& iconv_name);
  ~Charset();
  Charset(const Charset&) = delete;
  Charset& operator=(const Charset&) = delete;

  Kind kind() const { return kind_; }
  /// Every byte below 128 stands for its ASCII character, alone: a line end, a blank, a
  /// delimiter and "?" mean in it what they mean in the files and strings of the job.
  bool ascii() const { return ascii_; }
  /// Every byte below 128 is its ASCII character, so ASCII text needs no conversion.
  bool plain_ascii() const { return plain_ascii_; }

  /// Decodes the character that starts at p (p < end) into ch, NO_CHARACTER for a byte
  /// sequence that is none (its longest start that could have been one); returns the
  /// bytes taken, at least 1.
  std::size_t decode(const unsigned char* p, const unsigned char* end, char32_t& ch) const;
  /// Writes the bytes of ch into out (room for 8); returns how many, 0 when the set lacks it.
  std::size_t encode(char32_t ch, char* out) const;
  /// The byte of ch in a code page, -1 when the page lacks it.
  int byte_of(char32_t ch) const { return ch < 0x10000 ? byte_of_[ch] : -1; }
  /// What iconv's transliteration writes for ch in this set (room for 8 bytes); 0 when it
  /// knows nothing better than "?".
  std::size_t transliterate(char32_t ch, char* out) const;

 private:
  Charset(Kind kind, std::string name) : kind_(kind), name_(std::move(name)) {}
  void build_tables();

  Kind kind_;
  std::string name_;
  bool ascii_ = true;
  bool plain_ascii_ = true;
  // A code page: the character of each byte, and the byte of each character of the
  // first 65536 (-1 where the page has none).
  std::vector<char32_t> of_byte_;
  std::vector<short> byte_of_;
  // Another encoding: iconv to and from UTF-32, opened with the set.
  iconv_t to_unicode_ = reinterpret_cast<iconv_t>(-1);
  iconv_t from_unicode_ = reinterpret_cast<iconv_t>(-1);
  mutable iconv_t translit_ = reinterpret_cast<iconv_t>(-1);  // opened when first asked
};
