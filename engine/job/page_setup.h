#pragma once
// The geometry of a job printed as pages (a laser or inkjet printer, a PDF, a PNG): the
// pitch a text printer would print at, the paper, and the printer's offset to correct.
// A text printer needs none of it, and the text run never reads it: every value is at its
// default until a job names it, by a long option of both programs (--cpi=12) or a key of
// the settings file's [impression] section (cpi=12), which -e saves and -l replays; the
// command line holds over the settings file.
#include <optional>
#include <span>
#include <string>
#include <string_view>

/// The page geometry of the job in force, one for the whole job.
struct PageSetup {
  double cpi = 10;               ///< characters per inch: each advances 1/cpi inch
  double lpi = 6;                ///< lines per inch: lines are 1/lpi inch apart
  double paper_width_mm = 210;   ///< the paper's width (A4 until named)
  double paper_height_mm = 297;  ///< the paper's height
  std::string paper = "A4";      ///< the paper as named (A4, Letter, 100x150mm ...)
  double offset_x_mm = 0;        ///< the whole page moved right by this much
  double offset_y_mm = 0;        ///< and down by this much
  bool pdf = false;              ///< every output is a PDF (also -, PRN and LPTn)
};
extern PageSetup page_setup;

/// One key of [impression], also a long option of both programs (--key=value).
struct PageOption {
  const char* key;    ///< its key in [impression] and its long option's name
  const char* value;  ///< how --help names its value; null for --pdf, which takes none
  const char* help;   ///< its line in --help (plain ASCII)
};

/// Every key of [impression], in the order the settings file and --help list them.
std::span<const PageOption> page_option_table();

/// The row of key; null when none has it.
const PageOption* find_page_option(std::string_view key);

/// Every value at its default, none named by the command line, and no sheet places
/// (engine/job/sheet_places.h); reset_state calls it.
void reset_page_setup();

/// Where a value comes from: one named on the command line holds over the settings file's.
enum class PageSource { settings, command_line };

/// Sets key from its text (blanks around it ignored). Returns the refusal to report,
/// empty when accepted; a refused value changes nothing. A key named on the command line
/// keeps that value: the settings file's is passed over, a later command-line value only
/// checked, the leftmost counting.
std::string set_page_option(std::string_view key, std::string_view value, PageSource from);

/// The long option --key: value is the text after "=", none for --pdf. Returns the
/// refusal, empty when taken.
std::string take_page_option(const PageOption& option, std::optional<std::string_view> value);

/// What the long option --key wants when value is none of its values ("un nombre de 1 a
/// 100"); null when value is one.
const char* page_value_wanted(const PageOption& option, std::optional<std::string_view> value);

/// The [impression] lines ("cpi=12\n", ...) of the keys not at their defaults.
std::string page_settings_lines();

/// The paper's size in PostScript points (1/72 inch).
double paper_width_pt();
double paper_height_pt();
