#include "engine/charsets/charset.h"

#include <cerrno>
#include <cstring>

namespace {

const iconv_t kNoIconv = reinterpret_cast<iconv_t>(-1);

// iconv speaks to us in UTF-32 of a fixed byte order: no byte-order mark comes first.
constexpr char kUnicode[] = "UTF-32LE";

bool is_utf8_name(const std::string& name) {
  std::string plain;
  for (char c : name)
    if (c != '-' && c != '_') plain += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return plain == "UTF8";
}

void put_le32(char32_t ch, char* out) {
  for (int k = 0; k < 4; ++k) out[k] = static_cast<char>((ch >> (8 * k)) & 0xFF);
}

char32_t get_le32(const unsigned char* in) {
  return in[0] | in[1] << 8 | in[2] << 16 | static_cast<char32_t>(in[3]) << 24;
}

std::size_t encode_utf8(char32_t ch, char* out) {
  auto byte = [](char32_t v) { return static_cast<char>(v); };
  if (ch < 0x80) {
    out[0] = byte(ch);
    return 1;
  }
  if (ch < 0x800) {
    out[0] = byte(0xC0 | ch >> 6);
    out[1] = byte(0x80 | (ch & 0x3F));
    return 2;
  }
  if (ch < 0x10000) {
    out[0] = byte(0xE0 | ch >> 12);
    out[1] = byte(0x80 | (ch >> 6 & 0x3F));
    out[2] = byte(0x80 | (ch & 0x3F));
    return 3;
  }
  out[0] = byte(0xF0 | ch >> 18);
  out[1] = byte(0x80 | (ch >> 12 & 0x3F));
  out[2] = byte(0x80 | (ch >> 6 & 0x3F));
  out[3] = byte(0x80 | (ch & 0x3F));
  return 4;
}

// Converts in through cd from a clean start, then ends the output; false when iconv
// refused the input (it is not whole, or no character of the set).
bool convert_whole(iconv_t cd, const char* in, std::size_t n, char* out, std::size_t& room) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* ip = const_cast<char*>(in);
  char* op = out;
  if (iconv(cd, &ip, &n, &op, &room) == static_cast<std::size_t>(-1)) return false;
  return iconv(cd, nullptr, nullptr, &op, &room) != static_cast<std::size_t>(-1);
}

// One byte alone through iconv: its one character, or NO_CHARACTER when it is none; false
// when the byte starts a longer sequence or stands for anything else than one character.
bool single_character(iconv_t cd, unsigned char b, char32_t& ch) {
  char in = static_cast<char>(b);
  unsigned char out[16];
  std::size_t room = sizeof out;
  if (!convert_whole(cd, &in, 1, reinterpret_cast<char*>(out), room)) {
    ch = NO_CHARACTER;
    return errno == EILSEQ;
  }
  if (sizeof out - room != 4) return false;
  ch = get_le32(out);
  return true;
}

}  // namespace

std::unique_ptr<Charset> Charset::open(const std::string& iconv_name) {
  if (is_utf8_name(iconv_name)) return std::unique_ptr<Charset>(new Charset(Kind::utf8, "UTF-8"));
  std::unique_ptr<Charset> set(new Charset(Kind::single_byte, iconv_name));
  set->to_unicode_ = iconv_open(kUnicode, iconv_name.c_str());
  set->from_unicode_ = iconv_open(iconv_name.c_str(), kUnicode);
  if (set->to_unicode_ == kNoIconv || set->from_unicode_ == kNoIconv) return nullptr;
  set->build_tables();
  return set;
}

Charset::~Charset() {
  for (iconv_t cd : {to_unicode_, from_unicode_, translit_})
    if (cd != kNoIconv) iconv_close(cd);
}

void Charset::build_tables() {
  of_byte_.assign(256, NO_CHARACTER);
  bool whole = true;  // every byte alone is a character or none
  for (int b = 0; b < 256; ++b) {
    char32_t ch = NO_CHARACTER;
    bool alone = single_character(to_unicode_, static_cast<unsigned char>(b), ch);
    of_byte_[b] = ch;
    if (!alone) whole = false;
    // Below 128 each byte must be a character by itself, and the ones the job's files
    // are cut by must be the same characters.
    if (b < 128 && (!alone || ch == NO_CHARACTER)) ascii_ = false;
    if (b < 128 && ch != static_cast<char32_t>(b)) plain_ascii_ = false;
  }
  for (char c : {'\n', '\r', ' ', '?'})
    if (of_byte_[static_cast<unsigned char>(c)] != static_cast<char32_t>(c)) ascii_ = false;
  if (!whole) {
    kind_ = Kind::multi_byte;
    of_byte_.clear();
    return;
  }
  byte_of_.assign(0x10000, -1);
  for (int b = 255; b >= 0; --b)  // the lowest byte of a character wins
    if (of_byte_[b] < 0x10000) byte_of_[of_byte_[b]] = static_cast<short>(b);
}

std::size_t Charset::decode(const unsigned char* p, const unsigned char* end, char32_t& ch) const {
  switch (kind_) {
    case Kind::utf8:
      return decode_utf8(p, end, ch);
    case Kind::single_byte:
      ch = of_byte_[*p];
      return 1;
    case Kind::multi_byte:
      break;
  }
  // One character at a time: iconv stops with no room for a second one.
  iconv(to_unicode_, nullptr, nullptr, nullptr, nullptr);
  char* ip = reinterpret_cast<char*>(const_cast<unsigned char*>(p));
  std::size_t left = static_cast<std::size_t>(end - p);
  unsigned char out[4];
  char* op = reinterpret_cast<char*>(out);
  std::size_t room = sizeof out;
  const bool refused = iconv(to_unicode_, &ip, &left, &op, &room) == static_cast<std::size_t>(-1);
  const int why = errno;
  std::size_t taken = static_cast<std::size_t>(ip - reinterpret_cast<const char*>(p));
  if (room == 0 && taken > 0) {
    ch = get_le32(out);
    return taken;
  }
  ch = NO_CHARACTER;
  // A sequence cut off by the end of the text is one bad character; anything else that
  // gives no character, one bad byte.
  return refused && why == EINVAL ? static_cast<std::size_t>(end - p) : 1;
}

std::size_t Charset::encode(char32_t ch, char* out) const {
  switch (kind_) {
    case Kind::utf8:
      return ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF) ? 0 : encode_utf8(ch, out);
    case Kind::single_byte:
      if (ch >= 0x10000 || byte_of_[ch] < 0) return 0;
      out[0] = static_cast<char>(byte_of_[ch]);
      return 1;
    case Kind::multi_byte:
      break;
  }
  char in[4];
  put_le32(ch, in);
  std::size_t room = 8;
  return convert_whole(from_unicode_, in, 4, out, room) ? 8 - room : 0;
}

std::size_t Charset::transliterate(char32_t ch, char* out) const {
  if (kind_ == Kind::utf8) return 0;  // it lacks nothing
  if (translit_ == kNoIconv) {
    translit_ = iconv_open((name_ + "//TRANSLIT").c_str(), kUnicode);
    if (translit_ == kNoIconv) return 0;
  }
  char in[4];
  put_le32(ch, in);
  std::size_t room = 8;
  if (!convert_whole(translit_, in, 4, out, room)) return 0;
  std::size_t n = 8 - room;
  // iconv's own last resort is a "?": that is no better than ours.
  if (n == 0 || (n == 1 && out[0] == '?')) return 0;
  return n;
}
