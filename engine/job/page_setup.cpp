/*
 * Reads, checks, keeps and writes back the page geometry of the job. Both the settings file and
 * the command line end in set_page_option, which finds the key's row, parses into a copy of
 * page_setup and stores the copy only when the value is accepted. A bit per row remembers what the
 * command line named, so command-line options hold whichever source is read first.
 * reset_page_setup must run before another job's options, or the earlier job's values and bits
 * stay in force.
 */
#include "engine/job/page_setup.h"

#include <bitset>
#include <charconv>
#include <cmath>
#include <iterator>

#include "engine/job/sheet_places.h"

PageSetup page_setup;
std::optional<SheetPlaces> sheet_places;

namespace {

// A row's position is its identity: read_into and saved_text switch on it and from_command_line is
// indexed by it. A row added or moved needs both switches changed too, since any index past 3 is
// treated as the pdf flag.
constexpr PageOption kPageOptions[] = {
    {"cpi", "N", "pages : caracteres par pouce (10 ; decimales permises)"},
    {"lpi", "N", "pages : lignes par pouce (6 ; decimales permises)"},
    {"papier", "P", "pages : A4, A5, A3, Letter, Legal ou LxHmm (100x150mm)"},
    {"decalage", "X,Y", "pages : decalage en mm, a droite et vers le bas (0,0)"},
    {"pdf", nullptr, "toute sortie en PDF (-, PRN et LPTn aussi)"},
};
constexpr std::size_t kCount = std::size(kPageOptions);

// The keys named on the command line, one bit per row of the table.
std::bitset<kCount> from_command_line;

const PageSetup kDefaults{};

struct Paper {
  const char* name;
  double width_mm, height_mm;
};
constexpr Paper kPapers[] = {
    {"A4", 210, 297},         {"A5", 148, 210},        {"A3", 297, 420},
    {"Letter", 215.9, 279.4}, {"Legal", 215.9, 355.6},
};

// Sizes a page can have: from a small label roll to a large plotter sheet.
constexpr double kSmallestPaper = 10, kLargestPaper = 2000;
// The refusal texts in read_into spell these limits out by hand, so a changed limit needs its text
// changed as well.
constexpr double kLargestPitch = 100;
constexpr double kLargestOffset = 100;

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Folds only A to Z, so the locale has no say: "a4" matches "A4".
bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A decimal number written with a point, as the C locale writes it whatever the user's:
// the settings file is read the same everywhere.
bool read_number(std::string_view text, double& out) {
  if (text.empty() || text[0] == '+') return false;
  double v = 0;
  const auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
  // The whole text must be consumed: in fixed format "1e2" stops at the "e" and is refused.
  // from_chars also accepts "inf" and "nan", hence the isfinite test.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

std::string number_text(double v) {
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
  return ec == std::errc() ? std::string(text, end) : "0";
}

bool read_pitch(std::string_view text, double& out) {
  double v;
  if (!read_number(text, v) || v < 1 || v > kLargestPitch) return false;
  out = v;
  return true;
}

// A paper by its name, or its width and height in mm: "100x150mm".
bool read_paper(std::string_view text, PageSetup& into) {
  for (const Paper& p : kPapers)
    if (same_letters(text, p.name)) {
      into.paper = p.name;
      into.paper_width_mm = p.width_mm;
      into.paper_height_mm = p.height_mm;
      return true;
    }
  // For "100x150mm" the suffix is cut, then 100 and 150 are read on either side of the x. Blanks
  // inside are refused, because read_number would stop at them.
  if (text.size() < 3 || !same_letters(text.substr(text.size() - 2), "mm")) return false;
  text.remove_suffix(2);
  const std::size_t x = text.find_first_of("xX");
  double w, h;
  if (x == std::string_view::npos || !read_number(text.substr(0, x), w) ||
      !read_number(text.substr(x + 1), h))
    return false;
  for (double side : {w, h})
    if (side < kSmallestPaper || side > kLargestPaper) return false;
  // The name is rebuilt from the numbers, so "100.0X150MM" is kept as "100x150mm".
  into.paper = number_text(w) + "x" + number_text(h) + "mm";
  into.paper_width_mm = w;
  into.paper_height_mm = h;
  return true;
}

bool read_offset(std::string_view text, PageSetup& into) {
  const std::size_t comma = text.find(',');
  double x, y;
  if (comma == std::string_view::npos || !read_number(trimmed(text.substr(0, comma)), x) ||
      !read_number(trimmed(text.substr(comma + 1)), y))
    return false;
  if (std::fabs(x) > kLargestOffset || std::fabs(y) > kLargestOffset) return false;
  into.offset_x_mm = x;
  into.offset_y_mm = y;
  return true;
}

bool read_flag(std::string_view text, bool& out) {
  if (text != "0" && text != "1") return false;
  out = text == "1";
  return true;
}

// Reads text into row k's value of into; what a refusal says is wanted, null when read.
const char* read_into(std::size_t k, std::string_view text, PageSetup& into) {
  switch (k) {
    case 0:
      return read_pitch(text, into.cpi) ? nullptr : "un nombre de 1 a 100";
    case 1:
      return read_pitch(text, into.lpi) ? nullptr : "un nombre de 1 a 100";
    case 2:
      return read_paper(text, into) ? nullptr
                                    : "A4, A5, A3, Letter, Legal ou LxHmm de 10 a 2000 mm";
    case 3:
      return read_offset(text, into) ? nullptr : "X,Y en mm, de -100 a 100";
    default:
      return read_flag(text, into.pdf) ? nullptr : "0 ou 1";
  }
}

// Row k's value as the settings file holds it; empty when at its default.
std::string saved_text(std::size_t k) {
  const PageSetup& p = page_setup;
  switch (k) {
    case 0:
      return p.cpi == kDefaults.cpi ? "" : number_text(p.cpi);
    case 1:
      return p.lpi == kDefaults.lpi ? "" : number_text(p.lpi);
    case 2:
      // Compared by name, not by size: "210x297mm" measures the same as A4 but is still saved.
      return p.paper == kDefaults.paper ? "" : p.paper;
    case 3:
      // One shifted axis is enough to save both, since read_offset needs the comma: 0 and 2 give
      // "0,2".
      if (p.offset_x_mm == 0 && p.offset_y_mm == 0) return "";
      return number_text(p.offset_x_mm) + "," + number_text(p.offset_y_mm);
    default:
      return p.pdf ? "1" : "";
  }
}

}  // namespace

std::span<const PageOption> page_option_table() {
  return kPageOptions;
}

const PageOption* find_page_option(std::string_view key) {
  for (const PageOption& o : kPageOptions)
    if (key == o.key) return &o;
  return nullptr;
}

void reset_page_setup() {
  page_setup = kDefaults;
  from_command_line.reset();
  sheet_places.reset();
}

std::string set_page_option(std::string_view key, std::string_view value, PageSource from) {
  const PageOption* option = find_page_option(key);
  if (!option) return "Option inconnue : " + std::string(key);
  // The row found lies inside kPageOptions, so the pointer difference is its index.
  const auto k = static_cast<std::size_t>(option - kPageOptions);
  const bool kept = from_command_line[k];
  if (kept && from == PageSource::settings) return {};
  PageSetup read = page_setup;
  if (const char* wanted = read_into(k, trimmed(value), read))
    return "Option " + std::string(key) + " refusee : " + std::string(value) +
           " (attendu : " + wanted + ")";
  // Reached only by a repeated command-line option: after --cpi=12, --cpi=15 is checked and then
  // dropped, while --cpi=500 is still refused.
  if (kept) return {};
  page_setup = read;
  if (from == PageSource::command_line) from_command_line[k] = true;
  return {};
}

std::string take_page_option(const PageOption& option, std::optional<std::string_view> value) {
  // Checked first because set_page_option cannot tell a missing value from a given one: --pdf=1 is
  // refused here, though pdf=1 is accepted from the settings file.
  if (const char* wanted = page_value_wanted(option, value))
    return "Option " + std::string(option.key) + " refusee : " + std::string(value.value_or("")) +
           " (attendu : " + std::string(wanted) + ")";
  // --pdf stands alone: it switches pages on.
  return set_page_option(option.key, value.value_or("1"), PageSource::command_line);
}

const char* page_value_wanted(const PageOption& option, std::optional<std::string_view> value) {
  if (!option.value) return value ? "aucune valeur" : nullptr;
  if (!value) return "une valeur";
  PageSetup scratch = page_setup;
  // The index comes from the option's address, so option must be a row of the table itself, not a
  // copy. The parsed value is discarded with scratch.
  return read_into(static_cast<std::size_t>(&option - kPageOptions), trimmed(*value), scratch);
}

std::string page_settings_lines() {
  std::string lines;
  for (std::size_t k = 0; k < kCount; ++k)
    if (const std::string v = saved_text(k); !v.empty())
      lines += std::string(kPageOptions[k].key) + "=" + v + "\n";
  return lines;
}

double paper_width_pt() {
  // 25.4 mm make an inch of 72 points: A4's 210 mm give about 595.28.
  return page_setup.paper_width_mm * 72 / 25.4;
}

double paper_height_pt() {
  return page_setup.paper_height_mm * 72 / 25.4;
}
