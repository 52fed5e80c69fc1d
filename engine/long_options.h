#pragma once
// The long options, "--name" or "--name=value": the same table in both programs, so that
// an option added here is known to tavuunx and tavu alike and listed by their --help.
#include <cstdio>
#include <optional>
#include <span>
#include <string_view>

/// One long option.
struct LongOption {
  const char* name;   ///< without its "--"
  const char* value;  ///< what its value is, as --help shows it; null when it takes none
  const char* help;   ///< its line in --help (plain ASCII)
  /// Takes the option's value (empty for an option without one); false when refused.
  bool (*take)(std::string_view value);
};

/// Every long option, in the order --help lists them.
std::span<const LongOption> long_options();

/// Set by --help and --version.
extern bool asked_help, asked_version;

/// What became of a word of the command line.
enum class LongWord {
  other,    ///< not a long option of the table: the word keeps its old meaning
  taken,    ///< a long option, taken
  refused,  ///< a long option whose value is missing, unwanted or refused
};
/// Reads word as a long option of the table.
LongWord take_long_option(std::string_view word);

/// Writes one line per long option, as --help shows them.
void print_long_options(std::FILE* out);
