#pragma once
// What tavu says about how to start it: --help, --version and a refused option.

/// Takes the long options standing before tavu's own arguments, and -e with the settings
/// file after it (writefile); returns how many words they took (argv[1 + n] is then the first
/// argument of the old command line), or -1 when one was refused or is unknown (a word there that
/// begins with "--" and names no long option), reported on standard error.
int take_leading_options(int argc, char** argv);

/// Writes the usage, the options and an example of each way of running to standard
/// output; returns the exit status: 0, or 1 when the text could not be written (said on
/// standard error).
int print_usage();

/// Writes the program's name and version to standard output; returns the exit status as
/// print_usage does.
int print_version();
