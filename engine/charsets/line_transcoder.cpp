// The fast reading of encoded records (LineTranscoder): a line scanned a block at a time
// (engine/charsets/transcode_blocks.h), each character of two bytes of UTF-8 (or byte of a
// code page) looked up in a table made once per job.
#include "engine/charsets/line_transcoder.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

#include "engine/charsets/plain_letters.h"
#include "engine/charsets/transcode.h"
#include "engine/charsets/transcode_blocks.h"
#include "engine/charsets/transcode_sink.h"
#include "engine/files/line_taker.h"

namespace {

using namespace transcode_blocks;
using transcode_parts::convert_one;
using transcode_parts::kLongestOut;
using transcode_parts::put_replacement;
using transcode_parts::Sink;

// The two bytes at p as an index: the first in the low byte.
unsigned two_bytes(const unsigned char* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  if constexpr (std::endian::native == std::endian::big) v = static_cast<uint16_t>(v >> 8 | v << 8);
  return v;
}

using byte_class::is_control;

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

LineTranscoder::LineTranscoder(const Charset& from, const Charset& to, bool wide)
    : from_(from),
      to_(to),
      wide_(wide && byte_class::wide_blocks()),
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
  return byte_class::is_plain(static_cast<unsigned char>(c));
}

template <unsigned kStep, bool kSepPrintable, LineTranscoder::Pass kPass, bool kWide>
[[gnu::always_inline]] inline std::size_t LineTranscoder::scan(
    const unsigned char* const begin, const std::size_t n, LIGNE& out, const std::size_t max,
    const char sep, textfile::Reader::Cuts& cuts, long& replaced) const {
  // Blocks are read where they lie while kReach bytes are in; nearer the end, the line is
  // scanned again in a copy with zeros after its last bytes (take_again), which end a
  // run as control bytes do.
  constexpr bool kInCopy = kPass == Pass::in_copy;
  using V = std::conditional_t<kWide, byte_class::WideVec32, byte_class::Vec32>;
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
    const Stops m = copy_block<V, kSepPrintable>(p, q, sep);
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
        copy_after<V>(at + 1, p + k + 2);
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
    copy_cutting<V>(o, out.data(), w, sep, cuts);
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

template <unsigned kStep, bool kSepPrintable>
[[gnu::noinline, TAVU_WIDE_CODE]] std::size_t LineTranscoder::take_again_wide(
    std::string_view in, LIGNE& out, std::size_t max, char sep, textfile::Reader::Cuts& cuts,
    long& replaced) const {
  return take_again<kStep, kSepPrintable, true>(in, out, max, sep, cuts, replaced);
}

template <unsigned kStep, bool kSepPrintable, bool kWide, bool kFull>
[[gnu::always_inline]] inline std::size_t LineTranscoder::take_from(std::string_view in, LIGNE& out,
                                                                    std::size_t max, char sep,
                                                                    textfile::Reader::Cuts& cuts,
                                                                    long& replaced) const {
  const std::size_t used = scan<kStep, kSepPrintable, Pass::fast, kWide>(
      reinterpret_cast<const unsigned char*>(in.data()), in.size(), out, max, sep, cuts, replaced);
  if (used != kAgain) [[likely]]
    return used;
  if constexpr (!kFull) return 0;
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

template <bool kWide, bool kFull>
[[gnu::always_inline]] inline std::size_t LineTranscoder::take_from(std::string_view in, LIGNE& out,
                                                                    std::size_t max, char sep,
                                                                    textfile::Reader::Cuts& cuts,
                                                                    long& replaced) const {
  if (in.empty() || !takes(sep)) return 0;
  if (printable(sep))
    return step_ == 2 ? take_from<2, true, kWide, kFull>(in, out, max, sep, cuts, replaced)
                      : take_from<1, true, kWide, kFull>(in, out, max, sep, cuts, replaced);
  return step_ == 2 ? take_from<2, false, kWide, kFull>(in, out, max, sep, cuts, replaced)
                    : take_from<1, false, kWide, kFull>(in, out, max, sep, cuts, replaced);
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

// Built for 32-byte instructions, with everything they call inlined into them (but the
// full way, take_again, which is built for any processor).
[[TAVU_WIDE_CODE]] std::size_t LineTranscoder::take_wide(std::string_view in, LIGNE& out,
                                                         std::size_t max, char sep,
                                                         textfile::Reader::Cuts& cuts,
                                                         long& replaced) const {
  return take_from<true>(in, out, max, sep, cuts, replaced);
}

[[TAVU_WIDE_CODE]] bool LineTranscoder::take_wide(textfile::Reader& in, LIGNE& out, char sep,
                                                  textfile::Reader::Cuts& cuts,
                                                  long& replaced) const {
  return take_from<true>(in, out, sep, cuts, replaced);
}

[[TAVU_WIDE_CODE]] std::size_t LineTranscoder::take_by_table_wide(std::string_view in, LIGNE& out,
                                                                  std::size_t max, char sep,
                                                                  textfile::Reader::Cuts& cuts,
                                                                  long& replaced) const {
  return take_from<true, false>(in, out, max, sep, cuts, replaced);
}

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

std::size_t LineTranscoder::take_by_table_narrow(std::string_view in, LIGNE& out, std::size_t max,
                                                 char sep, textfile::Reader::Cuts& cuts,
                                                 long& replaced) const {
  return take_from<false, false>(in, out, max, sep, cuts, replaced);
}

namespace {

// The reading thread's taker: a transcoder of its own, used by table alone, as the full
// way asks the character sets, which the run's thread may be asking at the same time.
class TableTaker final : public textfile::LineTaker {
 public:
  TableTaker(const LineTranscoder& lines, textfile::plain::Scan scan)
      : LineTaker(scan), lines_(lines) {}
  std::size_t take(std::string_view in, LIGNE& out, textfile::Reader::Cuts& cuts,
                   long& replaced) override {
    return lines_.take_by_table(in, out, scan().max, scan().sep, cuts, replaced);
  }

 private:
  const LineTranscoder lines_;
};

}  // namespace

void LineTranscoder::take_ahead(textfile::Reader& in, char sep, std::size_t most) const {
  if (!takes(sep)) return in.take_lines_with(nullptr);
  in.take_lines_with(
      std::make_unique<TableTaker>(*this, textfile::plain::Scan{LIGNE::limit(), sep, most}));
}
