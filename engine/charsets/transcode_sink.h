#pragma once
// What a conversion of text from one character set into another writes into, and the
// conversion of one character: shared by the conversion of whole texts and the fast
// reading of records. Internal to the engine's conversions.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/charsets/charset.h"

namespace transcode_parts {

// No character comes out longer than this, whatever stands in for it.
constexpr std::size_t kLongestOut = 8;

// Where a conversion writes: a character that does not fit whole is dropped.
struct Sink {
  char* at;
  char* end;
  void put(const char* bytes, std::size_t n) {
    if (n > static_cast<std::size_t>(end - at)) return;
    std::memcpy(at, bytes, n);
    at += n;
  }
  void put_byte(char c) {
    if (at < end) *at++ = c;
  }
  // A run of one-byte characters, as many as fit.
  void put_run(const unsigned char* p, std::size_t n) {
    n = std::min(n, static_cast<std::size_t>(end - at));
    std::memcpy(at, p, n);
    at += n;
  }
};

// A character the target lacks: its plain letters (each one in the target's bytes),
// iconv's transliteration, or "?".
void put_replacement(const Charset& to, char32_t ch, Sink& out);

// The one character that starts at p (p < end) in the target's bytes, or what stands in
// for it (counted in replaced); returns the bytes of the source taken.
std::size_t convert_one(const Charset& from, const Charset& to, const unsigned char* p,
                        const unsigned char* end, Sink& out, long& replaced);

}  // namespace transcode_parts
