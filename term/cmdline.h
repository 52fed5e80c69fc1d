#pragma once
#include <optional>
#include <string>

/// Reads the command line into formatfile (-f), deplacement (-d), inifile (-l),
/// writefile (-e), input_override (-i), output_override (-o) and codage_option (-c). The
/// words are walked from right to left, so the leftmost occurrence of an option wins; a
/// value is itself examined as an option word too; an option in the last position has no
/// value and is ignored, as is every word that is no option. Any word may also be a long
/// option of the table both programs share (--help, ...). Returns the first long option
/// refused, if any.
std::optional<std::string> read_command_line(int argc, char** argv);

/// Gives the job the encoding named on the command line (-c, --codage=), if any; false
/// after reporting on standard error a name that is unknown or unusable.
bool apply_codage_option();
