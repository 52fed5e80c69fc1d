#pragma once
// The windowed edition as a whole: start, main menu loop, steps and quit.

/// Runs tavu with its command line (an optional record layout file, then an optional
/// displacement argument "d=xxx"); returns the exit status: 0 after Quit, 200 when the
/// screen is not in an 80-column text mode.
int tavu_main(int argc, char** argv);
