#include "engine/charsets/transcode.h"

#include <algorithm>
#include <cstdint>

#include "engine/charsets/plain_letters.h"
#include "engine/charsets/transcode_sink.h"
#include "text/byte_class.h"

namespace transcode_parts {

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

}  // namespace transcode_parts

namespace {

using transcode_parts::convert_one;
using transcode_parts::kLongestOut;
using transcode_parts::put_replacement;
using transcode_parts::Sink;

// Where the bytes below 128 that start at p end: most of an address is ASCII, and it needs
// no conversion at all.
const unsigned char* ascii_end(const unsigned char* p, const unsigned char* end) {
  return p + byte_class::first_high(reinterpret_cast<const char*>(p),
                                    static_cast<std::size_t>(end - p));
}

// The conversion itself. utf8_to_page is the usual job, UTF-8 data for a code page that
// keeps ASCII as it is: its characters are decoded and looked up here, in line, as each
// record is read.
// Where a conversion notes the characters it replaces: the positions of their first bytes
// in what it writes from base on, at most most of them; one that comes out as no byte at
// all (an accent the printer drops) is marked where it would stand, as such.
struct Marks {
  const char* base;
  uint16_t* at;
  std::size_t most;
  std::size_t count = 0;
  void add(const char* where, const char* after) {
    if (count < most)
      at[count++] = static_cast<uint16_t>((where - base) | (after == where ? kNoByte : 0));
  }
};

template <bool utf8_to_page>
std::size_t convert(const Charset& from, const Charset& to, std::string_view in, Sink& out,
                    std::size_t max_chars, long& replaced, Marks* marks) {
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
        const char* at = out.at;
        put_replacement(to, ch, out);
        ++replaced;
        if (marks) marks->add(at, out.at);
      }
      continue;
    }
    const long before = replaced;
    const char* at = out.at;
    p += convert_one(from, to, p, end, out, replaced);
    if (marks && replaced != before) marks->add(at, out.at);
  }
  return static_cast<std::size_t>(p - begin);
}

std::size_t convert(const Charset& from, const Charset& to, std::string_view in, Sink& out,
                    std::size_t max_chars, long& replaced, Marks* marks = nullptr) {
  if (from.kind() == Charset::Kind::utf8 && to.kind() == Charset::Kind::single_byte &&
      to.plain_ascii())
    return convert<true>(from, to, in, out, max_chars, replaced, marks);
  return convert<false>(from, to, in, out, max_chars, replaced, marks);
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

std::size_t mark_replaced(const Charset& from, const Charset& to, std::string_view in,
                          std::size_t max_chars, std::size_t room, uint16_t* at, std::size_t most) {
  // Converted again into a text of its own, as transcode converted it into a line.
  char text[LIGNE::capacity * kLongestOut];
  Sink sink{text, text + std::min(room, sizeof text)};
  Marks marks{text, at, most};
  long replaced = 0;
  convert(from, to, in, sink, max_chars, replaced, &marks);
  return marks.count;
}
