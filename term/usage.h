#pragma once
// What tavuunx says about how to start it: --help, --version, a refused option, and why
// its screens cannot start without a terminal that places the cursor.
#include <string>

#include "engine/job/long_options.h"

/// Writes the usage, the options and an example of each way of running to standard
/// output; returns the exit status: 0, or 1 when the text could not be written (said on
/// standard error).
int print_usage();

/// Writes the program's name and version to standard output; returns the exit status as
/// print_usage does.
int print_version();

/// Reports a long option that was refused or is unknown (why), in one line on standard
/// error; returns the exit status, 1.
int refuse_option(const std::string& word, LongWord why);

/// True when the screens can be drawn: standard output and the keyboard are a terminal,
/// TERM names one that places the cursor, and it has at least 80 columns and 24 rows. Otherwise
/// says why on standard error, and how to run a job without one.
bool screens_possible();
