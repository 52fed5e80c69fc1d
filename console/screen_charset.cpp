#include "console/screen_charset.h"

#include <iconv.h>
#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "console/cp437.h"

namespace console {
namespace {

// The letters of code page 437 from byte 128 on, without their accents (up to N tilde at
// 165): what a terminal lacking the accented letter shows instead. "?" where no plain
// letter would read right.
constexpr std::string_view kPlain = "CueaaaaceeeiiiAAE??ooouuyOU?????aiounN";

// Without the box-drawing characters, frames stay legible drawn in ASCII.
char ascii_line(unsigned char ch) {
  switch (ch) {
    case 179:
    case 186:
      return '|';
    case 196:
      return '-';
    case 205:
      return '=';
    default:
      break;
  }
  if ((ch >= 176 && ch <= 178) || (ch >= 219 && ch <= 223)) return '#';  // shades, blocks
  return ch >= 180 && ch <= 218 ? '+' : '\0';                            // corners and junctions
}

// What shows a CP437 byte on a terminal whose set lacks its character.
std::string stand_in(unsigned char b) {
  if (b == 255) return " ";  // the no-break space
  if (char line = ascii_line(b)) return std::string(1, line);
  if (b - 128u < kPlain.size()) return std::string(1, kPlain[b - 128]);
  return "?";
}

// One conversion of iconv, as a whole: the bytes of in in the target set, or none when the
// set lacks the character (or would only give an approximation of it).
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  std::optional<std::string> operator()(std::string_view in) const {
    if (!ok()) return std::nullopt;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state
    char out[16];
    char* inp = const_cast<char*>(in.data());
    char* outp = out;
    std::size_t inleft = in.size(), outleft = sizeof out;
    if (iconv(cd_, &inp, &inleft, &outp, &outleft) != 0 || inleft != 0) return std::nullopt;
    if (iconv(cd_, nullptr, nullptr, &outp, &outleft) == static_cast<std::size_t>(-1))
      return std::nullopt;
    return std::string(out, outp);
  }

 private:
  iconv_t cd_;
};

bool names_utf8(std::string_view codeset) {
  std::string plain;
  for (char c : codeset)
    if (c != '-' && c != '_')
      plain += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return plain == "UTF8";
}

std::string utf8_of(unsigned char b) {
  std::string s;
  append_utf8(s, cp437_to_unicode(b));
  return s;
}

// The CP437 byte of a character given in UTF-32 (little-endian), -1 when none.
short cp437_of_utf32(const std::string& utf32) {
  if (utf32.size() != 4) return -1;
  char32_t ch = 0;
  for (int i = 3; i >= 0; --i) ch = (ch << 8) | static_cast<unsigned char>(utf32[i]);
  auto b = unicode_to_cp437(ch);
  return b ? *b : -1;
}

const char* locale_variable() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
    if (const char* v = std::getenv(name); v && *v) return v;
  return "";
}

// The user's set: asks the C library, then goes back to the "C" locale the programs work
// in, so that no character test or number reading changes behind them.
std::string locale_codeset() {
  const char* old = std::setlocale(LC_CTYPE, nullptr);
  const std::string keep = old ? old : "C";
  std::string codeset;
  if (std::setlocale(LC_CTYPE, ""))
    codeset = nl_langinfo(CODESET);
  else
    codeset = codeset_in_name(locale_variable());
  std::setlocale(LC_CTYPE, keep.c_str());
  return codeset.empty() ? "ANSI_X3.4-1968" : codeset;
}

}  // namespace

ScreenCharset::ScreenCharset(const std::string& codeset) : utf8_(names_utf8(codeset)) {
  typed_.fill(-1);
  for (int b = 0; b < 128; ++b) typed_[b] = static_cast<short>(b);
  const Converter to_set(codeset.c_str(), "UTF-8");
  const Converter from_set("UTF-32LE", codeset.c_str());
  for (int i = 0; i < 256; ++i) {
    const auto b = static_cast<unsigned char>(i);
    const std::string raw(1, static_cast<char>(b));
    if (b < 32 || b == 127) {
      glyph_[b] = utf8_ ? utf8_of(b) : "?";
      native_[b] = raw;
      continue;
    }
    if (b < 128) {
      glyph_[b] = native_[b] = raw;
      continue;
    }
    const std::optional<std::string> exact = utf8_ ? utf8_of(b) : to_set(utf8_of(b));
    glyph_[b] = exact ? *exact : stand_in(b);
    native_[b] = exact ? *exact : raw;
    if (!utf8_)
      if (auto utf32 = from_set(raw)) typed_[b] = cp437_of_utf32(*utf32);
  }
}

std::string ScreenCharset::native(std::string_view cp437) const {
  std::string out;
  for (char c : cp437) out += native_[static_cast<unsigned char>(c)];
  return out;
}

const ScreenCharset& screen_charset() {
  static const ScreenCharset charset(locale_codeset());
  return charset;
}

const ScreenCharset& utf8_charset() {
  static const ScreenCharset charset("UTF-8");
  return charset;
}

std::string codeset_in_name(std::string_view locale_name) {
  const std::size_t dot = locale_name.find('.');
  if (dot == std::string_view::npos) return {};
  std::string_view codeset = locale_name.substr(dot + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  if (names_utf8(codeset)) return "UTF-8";
  return std::string(codeset);
}

std::string visible(std::string_view cp437) {
  std::string out(cp437);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return out;
}

std::string file_name(std::string_view cp437) {
  return screen_charset().native(cp437);
}

}  // namespace console
