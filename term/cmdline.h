#pragma once

/// Reads the command line into formatfile (-f), deplacement (-d), inifile (-l) and
/// writefile (-e). The words are walked from right to left, so the leftmost occurrence
/// of an option wins; a value is itself examined as an option word too; an option in
/// the last position has no value and is ignored, as is every word that is no option.
void read_command_line(int argc, char** argv);
