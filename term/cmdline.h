#pragma once
#include <optional>
#include <string>

#include "engine/job/long_options.h"

/// A word of the command line that was not taken, and why: refused or unknown.
struct RefusedWord {
  std::string word;  ///< the word as given
  LongWord why;      ///< LongWord::refused or LongWord::unknown
};

/// Reads the command line into formatfile (-f), deplacement (-d), inifile (-l),
/// writefile (-e), input_override (-i), output_override (-o) and codage_option (-c). The
/// words are walked from right to left, so the leftmost occurrence of an option wins; a
/// value is itself examined as an option word too; an option in the last position has no
/// value and is ignored, as is every other word that is no option. Any word may also be a
/// long option of the table both programs share (--help, ...), and one that begins with
/// "--" must be. Returns the first long option refused or unknown, if any.
std::optional<RefusedWord> read_command_line(int argc, char** argv);

/// Gives the job the encoding named on the command line (-c, --codage=), if any; false
/// after reporting on standard error a name that is unknown or unusable.
bool apply_codage_option();
