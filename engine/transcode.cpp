#include "engine/transcode.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/plain_letters.h"

namespace {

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

// Where the bytes below 128 that start at p end, eight at a time: most of an address is
// ASCII, and it needs no conversion at all.
const unsigned char* ascii_end(const unsigned char* p, const unsigned char* end) {
  constexpr uint64_t highs = 0x8080808080808080u;
  uint64_t w;
  while (end - p >= 8) {
    std::memcpy(&w, p, 8);
    if (uint64_t high = w & highs; high != 0) {
      // On a little-endian machine the lowest such byte is the first one in memory.
      if constexpr (std::endian::native == std::endian::little)
        return p + std::countr_zero(high) / 8;
      break;
    }
    p += 8;
  }
  while (p < end && *p < 0x80) ++p;
  return p;
}

// A character the target lacks: its plain letters (each one in the target's bytes),
// iconv's transliteration, or "?".
void put_replacement(const Charset& to, char32_t ch, Sink& out) {
  char bytes[kLongestOut];
  if (ch != NO_CHARACTER) {
    if (auto plain = plain_letters(ch)) {
      for (char c : *plain) {
        std::size_t n = to.encode(static_cast<unsigned char>(c), bytes);
        if (n == 0) bytes[0] = '?', n = 1;
        out.put(bytes, n);
      }
      return;
    }
    if (std::size_t n = to.transliterate(ch, bytes)) {
      out.put(bytes, n);
      return;
    }
  }
  out.put("?", 1);
}

// The one character that starts at p (p < end) in the target's bytes, or what stands in
// for it (counted in replaced); returns the bytes of the source taken.
std::size_t convert_one(const Charset& from, const Charset& to, const unsigned char* p,
                        const unsigned char* end, Sink& out, long& replaced) {
  char32_t ch;
  const std::size_t taken = from.decode(p, end, ch);
  char bytes[kLongestOut];
  const std::size_t n = ch == NO_CHARACTER ? 0 : to.encode(ch, bytes);
  if (n > 0) {
    out.put(bytes, n);
  } else {
    put_replacement(to, ch, out);
    ++replaced;
  }
  return taken;
}

// The conversion itself. utf8_to_page is the usual job, UTF-8 data for a code page that
// keeps ASCII as it is: its characters are decoded and looked up here, in line, as each
// record is read.
template <bool utf8_to_page>
std::size_t convert(const Charset& from, const Charset& to, std::string_view in, Sink& out,
                    std::size_t max_chars, long& replaced) {
  const auto* begin = reinterpret_cast<const unsigned char*>(in.data());
  const auto* p = begin;
  const auto* end = p + in.size();
  const bool ascii_as_is = utf8_to_page || (from.plain_ascii() && to.plain_ascii());
  std::size_t chars = 0;
  while (p < end && chars < max_chars) {
    if (ascii_as_is && *p < 0x80) {
      const auto* stop = ascii_end(p, p + std::min<std::size_t>(end - p, max_chars - chars));
      out.put_run(p, static_cast<std::size_t>(stop - p));
      chars += static_cast<std::size_t>(stop - p);
      p = stop;
      continue;
    }
    ++chars;
    if constexpr (utf8_to_page) {
      char32_t ch;
      const std::size_t n = decode_utf8(p, end, ch);
      const int b = ch == NO_CHARACTER ? -1 : to.byte_of(ch);
      p += n;
      if (b >= 0) {
        out.put_byte(static_cast<char>(b));
      } else {
        put_replacement(to, ch, out);
        ++replaced;
      }
      continue;
    }
    p += convert_one(from, to, p, end, out, replaced);
  }
  return static_cast<std::size_t>(p - begin);
}

std::size_t convert(const Charset& from, const Charset& to, std::string_view in, Sink& out,
                    std::size_t max_chars, long& replaced) {
  if (from.kind() == Charset::Kind::utf8 && to.kind() == Charset::Kind::single_byte &&
      to.plain_ascii())
    return convert<true>(from, to, in, out, max_chars, replaced);
  return convert<false>(from, to, in, out, max_chars, replaced);
}

// A line is scanned in blocks of this many bytes.
constexpr unsigned kBlock = 16;

// The bytes of the block at p (bit i for byte i) that end a run taken as it is, control
// bytes other than sep and bytes beyond ASCII; and those that are sep.
struct Stops {
  unsigned stop, sep;
};

#if defined(__SSE2__)
Stops block_stops(const unsigned char* p, char sep) {
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // Moved up by 96 (wrapping), the bytes from 32 to 126 are the only ones from -128 to
  // -34 taken as signed: one compare finds the others.
  const __m128i moved = _mm_add_epi8(b, _mm_set1_epi8(96));
  const auto c =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(moved, _mm_set1_epi8(-34))));
  const auto s = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, _mm_set1_epi8(sep))));
  return {c & ~s, s};
}
#else
Stops block_stops(const unsigned char* p, char sep) {
  Stops m{0, 0};
  for (unsigned i = 0; i < kBlock; ++i) {
    if (p[i] == static_cast<unsigned char>(sep))
      m.sep |= 1u << i;
    else if (p[i] < 32 || p[i] >= 127)
      m.stop |= 1u << i;
  }
  return m;
}
#endif

// The two bytes at p as an index: the first in the low byte.
unsigned two_bytes(const unsigned char* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  if constexpr (std::endian::native == std::endian::big) v = static_cast<uint16_t>(v >> 8 | v << 8);
  return v;
}

// The lowest n of the bits that are set in bits.
unsigned first_bits(unsigned bits, std::size_t n) {
  unsigned kept = 0;
  for (; bits && n > 0; bits &= bits - 1, --n) kept |= bits & -bits;
  return kept;
}

bool is_control(unsigned char c) {
  return c < 32 || c == 127;
}

// What the fast way makes of a character its table holds: below 0x100 the printer's byte
// itself; else one of these, or 0x100 and a byte of ASCII that stands in for it.
constexpr uint16_t kStandIn = 0x100;
constexpr uint16_t kKeep = 0x200;     // a UTF-8 printer takes the two bytes as they are
constexpr uint16_t kDropped = 0x300;  // nothing stands in for it (an accent after its letter)
constexpr uint16_t kConvert = 0x400;  // anything else: it is converted as transcode does

uint16_t pair_entry(const Charset& to, char32_t ch) {
  if (to.kind() == Charset::Kind::utf8) return kKeep;
  // A code page keeping ASCII gives no character beyond it a byte below 128; one that did
  // would be left to transcode.
  if (const int b = to.byte_of(ch); b >= 0) return b >= 0x80 ? static_cast<uint16_t>(b) : kConvert;
  // Only our own plain letters are known ahead: what iconv's transliteration gives may
  // depend on the locale of the moment.
  if (!plain_letters(ch)) return kConvert;
  char bytes[4 * kLongestOut];
  Sink sink{bytes, bytes + sizeof bytes};
  put_replacement(to, ch, sink);
  if (sink.at == bytes) return kDropped;
  if (sink.at - bytes == 1 && !is_control(static_cast<unsigned char>(bytes[0])))
    return kStandIn | static_cast<unsigned char>(bytes[0]);
  return kConvert;
}

}  // namespace

std::size_t transcode(const Charset& from, const Charset& to, std::string_view in, LIGNE& out,
                      std::size_t max_chars, long& replaced) {
  // Written straight into the line, which then takes its length from the terminator.
  char* at = out.data() + out.size();
  Sink sink{at, at + out.room()};
  const std::size_t taken = convert(from, to, in, sink, max_chars, replaced);
  *sink.at = 0;
  out.resync();
  return taken;
}

std::size_t transcode(const Charset& from, const Charset& to, std::string_view in, std::string& out,
                      std::size_t max_chars, long& replaced) {
  const std::size_t old = out.size();
  out.resize(old + kLongestOut * in.size());
  Sink sink{out.data() + old, out.data() + out.size()};
  const std::size_t taken = convert(from, to, in, sink, max_chars, replaced);
  out.resize(static_cast<std::size_t>(sink.at - out.data()));
  return taken;
}

LineTranscoder::LineTranscoder(const Charset& from, const Charset& to)
    : from_(from),
      to_(to),
      usable_(from.kind() != Charset::Kind::multi_byte && from.plain_ascii() && to.plain_ascii()),
      step_(from.kind() == Charset::Kind::utf8 ? 2 : 1),
      pairs_(0x10000, kConvert) {
  if (!usable_) return;
  if (from.kind() == Charset::Kind::utf8) {
    for (char32_t ch = 0x80; ch < 0x800; ++ch) {
      const unsigned lead = 0xC0 | ch >> 6, next = 0x80 | (ch & 0x3F);
      pairs_[lead | next << 8] = pair_entry(to, ch);
    }
    return;
  }
  // A code page for another: each byte beyond ASCII, whatever byte follows it, when what
  // it becomes is one byte (the rest is left to transcode).
  if (to.kind() != Charset::Kind::single_byte) return;
  for (unsigned b = 0x80; b < 0x100; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    char32_t ch;
    from.decode(&byte, &byte + 1, ch);
    uint16_t entry = ch == NO_CHARACTER ? kConvert : pair_entry(to, ch);
    if (entry == kDropped) entry = kConvert;
    for (unsigned next = 0; next < 0x100; ++next) pairs_[b | next << 8] = entry;
  }
}

// Out of the line's loop, so that its few uses cost the loop nothing.
[[gnu::noinline]] LineTranscoder::Other LineTranscoder::other_character(uint16_t entry,
                                                                        const unsigned char* p,
                                                                        const unsigned char* end,
                                                                        char* out) const {
  if (entry == kDropped) return {step_, 0, true};
  if (entry != kConvert) {
    out[0] = static_cast<char>(entry);  // a letter the page lacks, printed plain
    return {step_, 1, true};
  }
  // Any other character, as transcode converts it.
  Sink sink{out, out + kLongest};
  long replaced = 0;
  const std::size_t taken = convert_one(from_, to_, p, end, sink, replaced);
  return {taken, static_cast<std::size_t>(sink.at - out), replaced > 0};
}

[[gnu::always_inline]] inline std::size_t LineTranscoder::take_from(std::string_view in, LIGNE& out,
                                                                    std::size_t max, char sep,
                                                                    textfile::Reader::Cuts& cuts,
                                                                    long& replaced) const {
  const auto s = static_cast<unsigned char>(sep);
  if (!usable_ || in.empty() || s == 0 || s == '\n' || s == '\r' || s == 26 || s >= 0x80) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(in.data());
  const auto* const begin = p;
  const auto* const end = p + in.size();
  // Blocks are scanned where they lie while two blocks at least are in; nearer the end,
  // in a copy with zeros after the last bytes, which end a run as control bytes do.
  const auto* const near_end = in.size() > 2 * kBlock ? end - 2 * kBlock : begin;
  // Written into a line of its own, a block at a time (a block written while the text is
  // shorter than a record stays within its store), so that out keeps its text until the
  // line is taken.
  char* const o = text_.data();
  std::size_t w = 0;
  Tally tally(max);
  // Taken apart, as a byte written into the text might change anything a pointer
  // reaches.
  const uint16_t* const pairs = pairs_.data();
  const unsigned step = step_;
  uint16_t* const cut = cuts.at;
  const std::size_t most = cuts.most;
  std::size_t count = 0;
  while (w < tally.too_long) {
    unsigned char last[2 * kBlock];
    const unsigned char* block = p;
    if (p >= near_end) [[unlikely]] {
      std::memset(last, 0, sizeof last);
      std::memcpy(last, p, static_cast<std::size_t>(end - p));
      block = last;
    }
    const Stops m = block_stops(block, sep);
    std::memcpy(o + w, block, kBlock);
    // The delimiters before the first stop (all of them when there is none).
    if (unsigned at = m.sep & ((m.stop & -m.stop) - 1)) {
      if (count + kBlock > most) at = first_bits(at, most - count);
      for (; at; at &= at - 1) cut[count++] = static_cast<uint16_t>(w + std::countr_zero(at));
    }
    if (m.stop == 0) {
      p += kBlock;
      w += kBlock;
      continue;
    }
    const auto k = static_cast<unsigned>(std::countr_zero(m.stop));
    p += k;
    w += k;
    block += k;
    if (block[0] < 0x80) {
      // A control byte: the line end, or a line for the plain way (the zeros after what
      // is in among them).
      const std::size_t line_end = block[0] == '\n'                       ? 1
                                   : block[0] == '\r' && block[1] == '\n' ? 2
                                                                          : 0;
      if (line_end == 0 || w >= tally.too_long) break;
      text_.resync(w);
      out.assign_plain(text_, 0, w);
      cuts.count = count;
      replaced += tally.lost;
      return static_cast<std::size_t>(p - begin) + line_end;
    }
    // A lead byte last in what is in has a zero after it, which makes no character.
    const uint16_t entry = pairs[two_bytes(block)];
    if (entry < kStandIn) {  // most letters with accents, in a code page
      o[w++] = static_cast<char>(entry);
      p += step;
      continue;
    }
    if (entry < kKeep && static_cast<char>(entry) != sep) {
      o[w++] = static_cast<char>(entry);  // a letter the page lacks, printed plain
      ++tally.lost;
      p += step;
      continue;
    }
    if (entry == kKeep) {  // a UTF-8 printer takes the two bytes as they are
      o[w] = static_cast<char>(block[0]);
      o[w + 1] = static_cast<char>(block[1]);
      w += 2;
      p += 2;
      continue;
    }
    // Any other character, and a stand-in that is sep; a control byte in what it comes
    // out as leaves the line to the plain way, as a text too long for a record does (the
    // text is then taken for one, w standing at the bytes that make it too long).
    char bytes[kLongest];
    const Other other = other_character(entry, p, end, bytes);
    if (w + other.made >= tally.max) break;
    for (std::size_t b = 0; b < other.made; ++b) {
      if (bytes[b] == sep) {
        if (count < most) cut[count++] = static_cast<uint16_t>(w + b);
      } else if (is_control(static_cast<unsigned char>(bytes[b]))) {
        w = tally.max;
      }
    }
    if (w >= tally.max) break;
    std::memcpy(o + w, bytes, other.made);
    p += other.taken;
    w += other.made;
    tally.add(other);
  }
  return 0;
}

std::size_t LineTranscoder::take_line(std::string_view in, LIGNE& out, std::size_t max, char sep,
                                      textfile::Reader::Cuts& cuts, long& replaced) const {
  return take_from(in, out, max, sep, cuts, replaced);
}

bool LineTranscoder::take_line(textfile::Reader& in, LIGNE& out, char sep,
                               textfile::Reader::Cuts& cuts, long& replaced) const {
  const std::string_view ahead = in.buffered_text();
  const std::size_t used = take_from(ahead, out, LIGNE::limit(), sep, cuts, replaced);
  in.take(used);
  return used > 0;
}
