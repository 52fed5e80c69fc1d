#include "engine/charsets/plain_letters.h"

#include <algorithm>
#include <iterator>

namespace {

// A run of code points and the plain letter of each, in order; "_" where the plain form
// is more than one letter (kWider) or there is none.
struct Block {
  char32_t first;
  std::string_view letters;
};

constexpr Block kBlocks[] = {
    // Latin-1: À..ÿ
    {0x00C0,
     "AAAAAA_CEEEEIIII"
     "DNOOOOOxOUUUUY__"
     "aaaaaa_ceeeeiiii"
     "dnooooo_ouuuuy_y"},
    // Latin Extended-A: Ā..ſ
    {0x0100,
     "AaAaAaCcCcCcCcDd"
     "DdEeEeEeEeEeGgGg"
     "GgGgHhHhIiIiIiIi"
     "Ii__JjKkkLlLlLlL"
     "lLlNnNnNnnNnOoOo"
     "Oo__RrRrRrSsSsSs"
     "SsTtTtTtUuUuUuUu"
     "UuUuWwYyYZzZzZzs"},
    // Latin Extended-B: ƀ..ɏ (Romanian Ș and Ț among them)
    {0x0180,
     "bBBb__OCcDDDd_E_"
     "EFfG__IIKkl__NnO"
     "Oo__PpR____tTtTU"
     "u_VYyZz_________"
     "_____________AaI"
     "iOoUuUuUuUuUueAa"
     "Aa__GgGgKkOoOo__"
     "j___Gg__NnAa__Oo"
     "AaAaEeEeIiIiOoOo"
     "RrRrUuUuSsTt__Hh"
     "Nd__ZzAaEeOoOoOo"
     "OoYylntj__ACcLTs"
     "z__BU_EeJjQqRrYy"},
    // Latin Extended Additional: Ḁ..ỿ (Vietnamese, Welsh)
    {0x1E00,
     "AaBbBbBbCcDdDdDd"
     "DdDdEeEeEeEeEeFf"
     "GgHhHhHhHhHhIiIi"
     "KkKkKkLlLlLlLlMm"
     "MmMmNnNnNnNnOoOo"
     "OoOoPpPpRrRrRrRr"
     "SsSsSsSsSsTtTtTt"
     "TtUuUuUuUuUuVvVv"
     "WwWwWwWwWwXxXxYy"
     "ZzZzZzhtwyasss__"
     "AaAaAaAaAaAaAaAa"
     "AaAaAaAaEeEeEeEe"
     "EeEeEeEeIiIiOoOo"
     "OoOoOoOoOoOoOoOo"
     "OoOoUuUuUuUuUuUu"
     "UuYyYyYyYy____Yy"},
};

// Forms of more than one letter, and the typographic signs, by code point.
struct Wider {
  char32_t ch;
  std::string_view plain;
};

constexpr Wider kWider[] = {
    {0x00A0, " "},   {0x00AD, ""},   {0x00C6, "AE"}, {0x00DE, "TH"}, {0x00DF, "ss"},
    {0x00E6, "ae"},  {0x00FE, "th"}, {0x0132, "IJ"}, {0x0133, "ij"}, {0x0152, "OE"},
    {0x0153, "oe"},  {0x01C4, "DZ"}, {0x01C5, "Dz"}, {0x01C6, "dz"}, {0x01C7, "LJ"},
    {0x01C8, "Lj"},  {0x01C9, "lj"}, {0x01CA, "NJ"}, {0x01CB, "Nj"}, {0x01CC, "nj"},
    {0x01E2, "AE"},  {0x01E3, "ae"}, {0x01F1, "DZ"}, {0x01F2, "Dz"}, {0x01F3, "dz"},
    {0x01FC, "AE"},  {0x01FD, "ae"}, {0x1E9E, "SS"}, {0x1EFA, "LL"}, {0x1EFB, "ll"},
    {0x200B, ""},    {0x2010, "-"},  {0x2011, "-"},  {0x2012, "-"},  {0x2013, "-"},
    {0x2014, "-"},   {0x2015, "-"},  {0x2018, "'"},  {0x2019, "'"},  {0x201A, "'"},
    {0x201B, "'"},   {0x201C, "\""}, {0x201D, "\""}, {0x201E, "\""}, {0x201F, "\""},
    {0x2026, "..."}, {0x2032, "'"},  {0x2033, "\""}, {0x2039, "<"},  {0x203A, ">"},
    {0x20AC, "EUR"}, {0xFEFF, ""},
};

}  // namespace

std::optional<std::string_view> plain_letters(char32_t ch) {
  // An accent written after its letter leaves the letter plain.
  if (ch >= 0x0300 && ch <= 0x036F) return std::string_view();
  auto wider = std::lower_bound(std::begin(kWider), std::end(kWider), ch,
                                [](const Wider& w, char32_t c) { return w.ch < c; });
  if (wider != std::end(kWider) && wider->ch == ch) return wider->plain;
  for (const Block& b : kBlocks) {
    if (ch < b.first || ch - b.first >= b.letters.size()) continue;
    const char& letter = b.letters[ch - b.first];
    if (letter == '_') return std::nullopt;
    return std::string_view(&letter, 1);
  }
  return std::nullopt;
}
