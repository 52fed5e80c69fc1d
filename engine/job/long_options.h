#pragma once
// The long options, "--name" or "--name=value": the same in both programs, so that an
// option is known to tavuunx and tavu alike and listed by their --help. Those of the whole
// program (--help, --version, --codage) have a small table here; those of the job are the
// rows of the table of the job's options (engine/job/options.h), each a long option by its key.
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/job/options.h"

/// One long option.
struct LongOption {
  const char* name;   ///< without its "--"
  const char* value;  ///< what its value is, as --help shows it; null when it takes none
  const char* help;   ///< its line in --help (plain ASCII)
  /// Takes a program option's value (empty for one without); false when refused. Null for
  /// an option of the job, which its row takes.
  bool (*take)(std::string_view value);
  const JobOption* job;  ///< the row of a job's option; null for the program's own
};

/// Every long option, in the order --help lists them: the program's, then the job's.
std::span<const LongOption> long_options();

/// Set by --help and --version.
extern bool asked_help, asked_version;
/// The encoding named on the command line (--codage, or tavuunx's -c), if any: it holds
/// over a settings file's.
extern std::optional<std::string> codage_option;

/// What became of a word of the command line.
enum class LongWord {
  other,    ///< not a long option: the word keeps its old meaning
  taken,    ///< a long option, taken
  refused,  ///< a long option whose value is missing, unwanted or refused
};
/// Reads word as a long option.
LongWord take_long_option(std::string_view word);

/// Writes one line per long option, as --help shows them.
void print_long_options(std::FILE* out);

/// Ends the answer to --help or --version: flushes standard output and, when the text
/// could not be written there (a full disk), says so in one line on standard error,
/// naming program. Returns the exit status, 0 or 1.
int finish_answer(const char* program);
