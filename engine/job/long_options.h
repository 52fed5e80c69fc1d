#pragma once
// The long options, "--name" or "--name=value": the same in both programs, so that an
// option is known to tavuunx and tavu alike and listed by their --help. Those of the whole
// program (--help, --version, --codage, --delimiteur) have a small table here; those of the
// job are the rows of the table of the job's options (engine/job/options.h), each a long
// option by its key. A word that begins with "--" and names none is unknown, never ignored:
// a slip in an option's name would otherwise run another job than the one asked for.
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/job/options.h"
#include "engine/job/page_setup.h"

/// One long option.
struct LongOption {
  const char* name;   ///< without its "--"
  const char* value;  ///< what its value is, as --help shows it; null when it takes none
  const char* help;   ///< its line in --help (plain ASCII)
  /// Takes a program option's value (empty for one without); false when refused. Null for
  /// an option of the job, which its row takes.
  bool (*take)(std::string_view value);
  const JobOption* job;    ///< the row of a job's option; null for the program's own
  const PageOption* page;  ///< the row of a page's geometry ([impression]); null otherwise
  bool value_optional;     ///< the value may be left out (--modeles alone lists every sheet)
};

/// Every long option, in the order --help lists them: the program's, the job's, then the
/// pages'.
std::span<const LongOption> long_options();

/// Set by --help and --version.
extern bool asked_help, asked_version;
/// The encoding named on the command line (--codage, or tavuunx's -c), if any: it holds
/// over a settings file's.
extern std::optional<std::string> codage_option;
/// The label sheet named by --modele ("BRAND PART"), if any: the job's format is derived
/// from it, holding over a settings file's.
extern std::optional<std::string> modele_option;
/// --modeles: the text the sheets listed must hold (empty for all of them), if asked.
extern std::optional<std::string> modeles_asked;
/// --ajouter-format: the format of --modele is added to the formats file.
extern bool ajouter_format;
/// The text --modeles lists by: the value after its "=", else the word after it on the
/// command line when that is no option (words, argc of them, from argv[1]).
std::string modeles_text(int argc, char** argv);

/// The delimiter named on the command line (--delimiteur, a control string decoded to its
/// one byte), if any: the job's delimiter from the start, holding over a settings file's.
extern std::optional<std::string> delimiteur_option;
/// The settings file named by --ouvrir, if any: the job it holds is opened in the menus,
/// every step filled from it.
extern std::optional<std::string> ouvrir_option;

/// The delimiter a Files step stores for the entry typed: that text, or, for an empty
/// entry, the delimiter named on the command line (an empty one without it).
std::string typed_delimiter(std::string_view typed);

/// What became of a word of the command line.
enum class LongWord {
  other,    ///< not a long option: the word keeps its old meaning
  taken,    ///< a long option, taken
  refused,  ///< a long option whose value is missing, unwanted or refused
  unknown,  ///< a word beginning with "--" that names no long option
};
/// Reads word as a long option.
LongWord take_long_option(std::string_view word);

/// The long option a mistyped word most likely meant ("--copie=3": copies): one whose name
/// is at most two letters away from the word's (changed, added or left out, letter case
/// aside), or one the word's name begins or that begins it; the nearest of them, the first
/// in the table on a tie, one whose name the word begins before any other. Null when none
/// is near.
const LongOption* nearest_long_option(std::string_view word);

/// The line, line end included, that tells why word was not taken (why is refused or
/// unknown), naming program: an unknown name also names the nearest option, if one is near.
std::string refusal_line(std::string_view program, std::string_view word, LongWord why);

/// Writes one line per long option, as --help shows them.
void print_long_options(std::FILE* out);

/// Ends the answer to --help or --version: flushes standard output and, when the text
/// could not be written there (a full disk), says so in one line on standard error,
/// naming program. Returns the exit status, 0 or 1.
int finish_answer(const char* program);
