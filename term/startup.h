#pragma once
// What tavuunx does before it turns to its job, kept in one place so that every program
// built on the terminal edition starts exactly as tavuunx does.
#include <optional>

/// Takes the terminal edition with a fresh job state, reads the command line, answers
/// --help and --version, gives the job the encoding asked for and readies the outputs
/// and signals. Returns the exit status when the program ends there (help, version, a
/// refused option or encoding); none when it goes on to its job.
std::optional<int> start_terminal_edition(int argc, char** argv);

/// Before the menus: the formats file is formats.txt of the working folder, where a new
/// format goes; without one there, the user's own, else the one installed with the
/// program (argv0 helps find it).
void find_terminal_formats(const char* argv0);
