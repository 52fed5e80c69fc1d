#include "engine/transcode.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Where the processor may have them, blocks are also read with 32-byte instructions, in
// functions built for them alone and used only when the processor tells it has them.
#if defined(__x86_64__) && defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#define TAVU_WIDE_BLOCKS 1
#include <immintrin.h>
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

// A line is scanned in blocks of this many bytes, which most lines fill twice.
constexpr unsigned kBlock = 32;
using Mask = uint32_t;  // a bit for each byte of a block

// The bytes of the block at p (bit i for byte i): those that a run takes as they are
// (ASCII other than control bytes and 127, and sep), and those beyond ASCII.
struct Stops {
  Mask plain, high;
};

// Copies the block at p to `to` and finds its stops; sep is looked for only when it is no
// byte that a run takes anyway.
#if defined(__SSE2__)
template <bool kSepPrintable>
[[gnu::always_inline]] inline Stops copy_block(const unsigned char* p, char* to, char sep) {
  Stops m{};
  for (unsigned half = 0; half < 2; ++half) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * half));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16 * half), b);
    // Moved up by 96 (wrapping), the bytes from 32 to 126 are the only ones from -128 to
    // -34 taken as signed: one compare finds them.
    __m128i plain = _mm_cmpgt_epi8(_mm_set1_epi8(-33), _mm_add_epi8(b, _mm_set1_epi8(96)));
    if constexpr (!kSepPrintable)
      plain = _mm_or_si128(plain, _mm_cmpeq_epi8(b, _mm_set1_epi8(sep)));
    const unsigned shift = 16 * half;
    m.plain |= static_cast<Mask>(_mm_movemask_epi8(plain)) << shift;
    m.high |= static_cast<Mask>(_mm_movemask_epi8(b)) << shift;
  }
  return m;
}
#else
template <bool kSepPrintable>
Stops copy_block(const unsigned char* p, char* to, char sep) {
  std::memcpy(to, p, kBlock);
  Stops m{};
  for (unsigned i = 0; i < kBlock; ++i) {
    const Mask bit = Mask{1} << i;
    if (p[i] == static_cast<unsigned char>(sep) || (p[i] >= 32 && p[i] < 127)) m.plain |= bit;
    if (p[i] >= 0x80) m.high |= bit;
  }
  return m;
}
#endif

// Copying a line's text into its record: the first kFirst bytes at once, the rest a
// block of LIGNE::kBlock at a time (both may be read and written past the text's end, into
// the slack of the two lines), and where sep stands put into the record's cuts, the first
// `most`.
constexpr std::size_t kFirst = 4 * LIGNE::kBlock;

// Puts at + the place of each bit of found into cuts, while there is room.
[[gnu::always_inline]] inline void put_cuts(uint64_t found, std::size_t at, uint16_t*& next,
                                            const uint16_t* end) {
  for (; found && next < end; found &= found - 1)
    *next++ = static_cast<uint16_t>(at + static_cast<std::size_t>(std::countr_zero(found)));
}

// The bits below n of found (n up to 64).
[[gnu::always_inline]] inline uint64_t below(uint64_t found, std::size_t n) {
  return n < 64 ? found & ~(~uint64_t{0} << n) : found;
}

#if defined(__SSE2__)
// Copies the 16 bytes at from to `to`; the bits of those that are sep.
[[gnu::always_inline]] inline uint64_t copy_seps(const char* from, char* to, __m128i seps) {
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), b);
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, seps)));
}

// The text past its first kFirst bytes.
[[gnu::always_inline]] inline void copy_rest(const char* from, char* to, std::size_t n, char sep,
                                             uint16_t*& next, const uint16_t* end) {
  if (n <= kFirst) return;
  const __m128i seps = _mm_set1_epi8(sep);
  for (std::size_t at = kFirst; at < n; at += LIGNE::kBlock)
    put_cuts(below(copy_seps(from + at, to + at, seps), n - at), at, next, end);
}

[[gnu::always_inline]] inline void copy_cutting(const char* from, char* to, std::size_t n, char sep,
                                                textfile::Reader::Cuts& cuts) {
  const __m128i seps = _mm_set1_epi8(sep);
  uint64_t found = 0;
  for (unsigned at = 0; at < kFirst; at += 16) found |= copy_seps(from + at, to + at, seps) << at;
  uint16_t* next = cuts.at;
  const uint16_t* const end = cuts.at + cuts.most;
  put_cuts(below(found, n), 0, next, end);
  copy_rest(from, to, n, sep, next, end);
  cuts.count = static_cast<std::size_t>(next - cuts.at);
}
#else
void copy_cutting(const char* from, char* to, std::size_t n, char sep,
                  textfile::Reader::Cuts& cuts) {
  std::memcpy(to, from, n);
  std::size_t count = 0;
  for (std::size_t at = 0; at < n && count < cuts.most; ++at)
    if (from[at] == sep) cuts.at[count++] = static_cast<uint16_t>(at);
  cuts.count = count;
}
#endif

// The bytes of a block after a character, copied again where they now go.
[[gnu::always_inline]] inline void copy_after(char* to, const unsigned char* from) {
  std::memcpy(to, from, kBlock);
}

#if !defined(TAVU_WIDE_BLOCKS)
// No 32-byte instructions: never used (wide_blocks() is false), there only to be named.
template <bool kSepPrintable>
Stops copy_block_wide(const unsigned char* p, char* to, char sep) {
  return copy_block<kSepPrintable>(p, to, sep);
}
void copy_cutting_wide(const char* from, char* to, std::size_t n, char sep,
                       textfile::Reader::Cuts& cuts) {
  copy_cutting(from, to, n, sep, cuts);
}
void copy_after_wide(char* to, const unsigned char* from) {
  copy_after(to, from);
}
#else
// The same with 32-byte instructions. They are inlined only into functions built for
// them (take_wide), never into others, which the processor might not run.
template <bool kSepPrintable>
[[gnu::target("avx2")]] inline Stops copy_block_wide(const unsigned char* p, char* to, char sep) {
  const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), b);
  __m256i plain =
      _mm256_cmpgt_epi8(_mm256_set1_epi8(-33), _mm256_add_epi8(b, _mm256_set1_epi8(96)));
  if constexpr (!kSepPrintable)
    plain = _mm256_or_si256(plain, _mm256_cmpeq_epi8(b, _mm256_set1_epi8(sep)));
  return {static_cast<Mask>(_mm256_movemask_epi8(plain)),
          static_cast<Mask>(_mm256_movemask_epi8(b))};
}

[[gnu::target("avx2")]] inline uint64_t copy_seps_wide(const char* from, char* to, char sep) {
  const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), b);
  return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, _mm256_set1_epi8(sep))));
}

[[gnu::target("avx2,popcnt")]] inline void copy_cutting_wide(const char* from, char* to,
                                                             std::size_t n, char sep,
                                                             textfile::Reader::Cuts& cuts) {
  const uint64_t found =
      below(copy_seps_wide(from, to, sep) | copy_seps_wide(from + 32, to + 32, sep) << 32, n);
  uint16_t* next = cuts.at;
  const uint16_t* const end = cuts.at + cuts.most;
  // Most records have room for every delimiter of their first blocks: they are put
  // without a look at the room each time.
  if (static_cast<std::size_t>(std::popcount(found)) <= cuts.most) {
    for (uint64_t bits = found; bits; bits &= bits - 1)
      *next++ = static_cast<uint16_t>(std::countr_zero(bits));
  } else {
    put_cuts(found, 0, next, end);
  }
  copy_rest(from, to, n, sep, next, end);
  cuts.count = static_cast<std::size_t>(next - cuts.at);
}

[[gnu::target("avx2")]] inline void copy_after_wide(char* to, const unsigned char* from) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to),
                      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)));
}
#endif

// The two bytes at p as an index: the first in the low byte.
unsigned two_bytes(const unsigned char* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  if constexpr (std::endian::native == std::endian::big) v = static_cast<uint16_t>(v >> 8 | v << 8);
  return v;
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

LineTranscoder::LineTranscoder(const Charset& from, const Charset& to, bool wide)
    : from_(from),
      to_(to),
      wide_(wide && wide_blocks()),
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

// A block reads up to this many bytes from its start: a character may end one byte past
// it, and what follows the character is read a block at a time.
constexpr std::size_t kReach = 2 * kBlock + 1;
// What a scan gives back when the line must be scanned again, the next way: the fast
// way met a character it leaves to the others, or the line goes on too near the end of
// what is in for a scan in place.
constexpr std::size_t kAgain = ~std::size_t{0};
// A copy near the end holds this many bytes at most: more than any line that could be one
// record (four bytes to each of its characters, and its line end).
constexpr std::size_t kCopied = 4 * LIGNE::capacity + kBlock;

bool printable(char c) {
  return c >= 32 && c < 127;
}

template <unsigned kStep, bool kSepPrintable, LineTranscoder::Pass kPass, bool kWide>
[[gnu::always_inline]] inline std::size_t LineTranscoder::scan(
    const unsigned char* const begin, const std::size_t n, LIGNE& out, const std::size_t max,
    const char sep, textfile::Reader::Cuts& cuts, long& replaced) const {
  // Blocks are read where they lie while kReach bytes are in; nearer the end, the line is
  // scanned again in a copy with zeros after its last bytes (take_again), which end a
  // run as control bytes do.
  constexpr bool kInCopy = kPass == Pass::in_copy;
  if (!kInCopy && n < kReach) return kAgain;
  const unsigned char* const last_in_place = kInCopy ? begin : begin + n - kReach;
  const unsigned char* p = begin;
  // Written into a text of its own, a block at a time (a block written while the text is
  // shorter than a record stays within it), so that out keeps its text until the line is
  // taken. Where sep stands is found in that text once it is whole.
  char* const o = text_;
  char* q = o;  // where the block's first byte goes
  Tally tally(max);
  const char* too_long_at = o + tally.too_long;
  // Taken apart, as a byte written into the text might change anything a pointer
  // reaches.
  const uint16_t* const pairs = pairs_.data();
  // The first block is always read: a line too long for a record is told at its end.
  for (bool first = true;; first = false) {
    if (!first) {
      if (q >= too_long_at) return 0;
      if (!kInCopy && p > last_in_place) [[unlikely]]
        return kAgain;
    }
    Stops m;
    if constexpr (kWide)
      m = copy_block_wide<kSepPrintable>(p, q, sep);
    else
      m = copy_block<kSepPrintable>(p, q, sep);
    if (m.plain == ~Mask{0}) {
      p += kBlock;
      q += kBlock;
      continue;
    }
    // The characters before the first control byte, in their order. Each one found in
    // pairs is written in its place, and what follows it in the block copied again after
    // it; q falls by what it comes out shorter, so that q + k stays where byte k of the
    // block goes.
    // taken: the bytes a run takes or that are characters, below the first other one.
    const Mask taken = m.plain | m.high;
    uint64_t chars = m.high & (taken ^ (taken + 1));
    std::size_t k = 0;
    uint16_t entry = 0;
    while (chars) {
      k = static_cast<unsigned>(std::countr_zero(chars));
      // A lead byte last in what is in has a zero after it, which makes no character.
      entry = pairs[two_bytes(p + k)];
      char* const at = q + k;
      if (entry >= kStandIn) [[unlikely]] {
        if (kStep == 2 && entry == kKeep) {
          // A UTF-8 printer takes the two bytes as they are; the second may be past the
          // block.
          at[1] = static_cast<char>(p[k + 1]);
          chars &= ~uint64_t{3} << k;
          continue;
        }
        if (entry >= kKeep) {
          if (kPass == Pass::fast) return kAgain;
          break;
        }
        ++tally.lost;  // a letter the page lacks, printed plain
      }
      at[0] = static_cast<char>(entry);
      if constexpr (kStep == 2) {
        if constexpr (kWide)
          copy_after_wide(at + 1, p + k + 2);
        else
          copy_after(at + 1, p + k + 2);
        --q;
        // The bits below k are clear already.
        chars &= ~uint64_t{3} << k;
      } else {
        chars &= chars - 1;
      }
    }
    if (chars) {
      // Any other character; a control byte in what it comes out as leaves the line to
      // the plain way, as a text too long for a record does.
      p += k;
      q += k;
      char bytes[kLongest];
      const Other other = other_character(entry, p, begin + n, bytes);
      if (static_cast<std::size_t>(q - o) + other.made >= tally.max) return 0;
      for (std::size_t b = 0; b < other.made; ++b)
        if (bytes[b] != sep && is_control(static_cast<unsigned char>(bytes[b]))) return 0;
      std::memcpy(q, bytes, other.made);
      p += other.taken;
      q += other.made;
      tally.add(other);
      too_long_at = o + tally.too_long;
      continue;
    }
    if (taken == ~Mask{0}) {
      // The last character of the block may end one byte past it: its last byte is then
      // the lead byte of a character, which no other byte of UTF-8 is.
      const std::size_t used = kStep == 2 ? kBlock + (p[kBlock - 1] >= 0xC0) : kBlock;
      p += used;
      q += used;
      continue;
    }
    // A control byte: the line end, or a line for the plain way (the zeros after what is
    // in among them). Most data has DOS line ends.
    const auto e = static_cast<unsigned>(std::countr_zero(~taken));
    p += e;
    q += e;
    std::size_t line_end = 2;
    if (two_bytes(p) != ('\r' | '\n' << 8)) {
      if (p[0] != '\n') return 0;
      line_end = 1;
    }
    if (q >= too_long_at) return 0;
    const auto w = static_cast<std::size_t>(q - o);
    if constexpr (kWide)
      copy_cutting_wide(o, out.data(), w, sep, cuts);
    else
      copy_cutting(o, out.data(), w, sep, cuts);
    out.resync(w);
    replaced += tally.lost;
    return static_cast<std::size_t>(p - begin) + line_end;
  }
}

template <unsigned kStep, bool kSepPrintable, bool kWide>
[[gnu::always_inline]] inline std::size_t LineTranscoder::take_again(std::string_view in,
                                                                     LIGNE& out, std::size_t max,
                                                                     char sep,
                                                                     textfile::Reader::Cuts& cuts,
                                                                     long& replaced) const {
  const std::size_t used = scan<kStep, kSepPrintable, Pass::in_place, kWide>(
      reinterpret_cast<const unsigned char*>(in.data()), in.size(), out, max, sep, cuts, replaced);
  if (used != kAgain) return used;
  unsigned char copy[kCopied + kReach + kBlock];
  const std::size_t n = std::min(in.size(), kCopied);
  std::memcpy(copy, in.data(), n);
  std::memset(copy + n, 0, sizeof copy - n);
  // A line cut short by the copy ends at a zero: it is left to the plain way, as it is
  // too long for a record anyway.
  return scan<kStep, kSepPrintable, Pass::in_copy, kWide>(copy, n, out, max, sep, cuts, replaced);
}

template <unsigned kStep, bool kSepPrintable>
[[gnu::noinline]] std::size_t LineTranscoder::take_again_narrow(std::string_view in, LIGNE& out,
                                                                std::size_t max, char sep,
                                                                textfile::Reader::Cuts& cuts,
                                                                long& replaced) const {
  return take_again<kStep, kSepPrintable, false>(in, out, max, sep, cuts, replaced);
}

#if defined(TAVU_WIDE_BLOCKS)
template <unsigned kStep, bool kSepPrintable>
[[gnu::noinline, gnu::target("avx2,bmi,bmi2,popcnt"), gnu::flatten]] std::size_t
LineTranscoder::take_again_wide(std::string_view in, LIGNE& out, std::size_t max, char sep,
                                textfile::Reader::Cuts& cuts, long& replaced) const {
  return take_again<kStep, kSepPrintable, true>(in, out, max, sep, cuts, replaced);
}
#else
template <unsigned kStep, bool kSepPrintable>
std::size_t LineTranscoder::take_again_wide(std::string_view in, LIGNE& out, std::size_t max,
                                            char sep, textfile::Reader::Cuts& cuts,
                                            long& replaced) const {
  return take_again_narrow<kStep, kSepPrintable>(in, out, max, sep, cuts, replaced);
}
#endif

template <unsigned kStep, bool kSepPrintable, bool kWide>
[[gnu::always_inline]] inline std::size_t LineTranscoder::take_from(std::string_view in, LIGNE& out,
                                                                    std::size_t max, char sep,
                                                                    textfile::Reader::Cuts& cuts,
                                                                    long& replaced) const {
  const std::size_t used = scan<kStep, kSepPrintable, Pass::fast, kWide>(
      reinterpret_cast<const unsigned char*>(in.data()), in.size(), out, max, sep, cuts, replaced);
  if (used != kAgain) [[likely]]
    return used;
  if constexpr (kWide)
    return take_again_wide<kStep, kSepPrintable>(in, out, max, sep, cuts, replaced);
  return take_again_narrow<kStep, kSepPrintable>(in, out, max, sep, cuts, replaced);
}

bool LineTranscoder::takes(char sep) const {
  const auto s = static_cast<unsigned char>(sep);
  if (s == taken_sep_) [[likely]]
    return true;
  if (!usable_ || s == 0 || s == '\n' || s == '\r' || s == 26 || s >= 0x80) return false;
  taken_sep_ = s;
  return true;
}

template <bool kWide>
[[gnu::always_inline]] inline std::size_t LineTranscoder::take_from(std::string_view in, LIGNE& out,
                                                                    std::size_t max, char sep,
                                                                    textfile::Reader::Cuts& cuts,
                                                                    long& replaced) const {
  if (in.empty() || !takes(sep)) return 0;
  if (printable(sep))
    return step_ == 2 ? take_from<2, true, kWide>(in, out, max, sep, cuts, replaced)
                      : take_from<1, true, kWide>(in, out, max, sep, cuts, replaced);
  return step_ == 2 ? take_from<2, false, kWide>(in, out, max, sep, cuts, replaced)
                    : take_from<1, false, kWide>(in, out, max, sep, cuts, replaced);
}

template <bool kWide>
[[gnu::always_inline]] inline bool LineTranscoder::take_from(textfile::Reader& in, LIGNE& out,
                                                             char sep, textfile::Reader::Cuts& cuts,
                                                             long& replaced) const {
  const std::size_t used =
      take_from<kWide>(in.buffered_text(), out, LIGNE::limit(), sep, cuts, replaced);
  in.take(used);
  return used > 0;
}

#if defined(TAVU_WIDE_BLOCKS)
// Built for 32-byte instructions, with everything they call inlined into them (but the
// full way, take_again, which is built for any processor).
[[gnu::target("avx2,bmi,bmi2,popcnt"), gnu::flatten]] std::size_t LineTranscoder::take_wide(
    std::string_view in, LIGNE& out, std::size_t max, char sep, textfile::Reader::Cuts& cuts,
    long& replaced) const {
  return take_from<true>(in, out, max, sep, cuts, replaced);
}

[[gnu::target("avx2,bmi,bmi2,popcnt"), gnu::flatten]] bool LineTranscoder::take_wide(
    textfile::Reader& in, LIGNE& out, char sep, textfile::Reader::Cuts& cuts,
    long& replaced) const {
  return take_from<true>(in, out, sep, cuts, replaced);
}

bool LineTranscoder::wide_blocks() {
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
         __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
}
#else
std::size_t LineTranscoder::take_wide(std::string_view in, LIGNE& out, std::size_t max, char sep,
                                      textfile::Reader::Cuts& cuts, long& replaced) const {
  return take_from<false>(in, out, max, sep, cuts, replaced);
}

bool LineTranscoder::take_wide(textfile::Reader& in, LIGNE& out, char sep,
                               textfile::Reader::Cuts& cuts, long& replaced) const {
  return take_from<false>(in, out, sep, cuts, replaced);
}

bool LineTranscoder::wide_blocks() {
  return false;
}
#endif

[[gnu::noinline]] std::size_t LineTranscoder::take_narrow(std::string_view in, LIGNE& out,
                                                          std::size_t max, char sep,
                                                          textfile::Reader::Cuts& cuts,
                                                          long& replaced) const {
  return take_from<false>(in, out, max, sep, cuts, replaced);
}

[[gnu::noinline]] bool LineTranscoder::take_narrow(textfile::Reader& in, LIGNE& out, char sep,
                                                   textfile::Reader::Cuts& cuts,
                                                   long& replaced) const {
  return take_from<false>(in, out, sep, cuts, replaced);
}
