#pragma once
// Every window of tavu that finds a kit call failed ends the program the same way.

/// Gives the terminal back, writes "tavu: b_wnerr = %d in line %d" (the kit's last error
/// and the source line that tested the call) to standard error, with no line end, and
/// ends the program with the kit's error number as its status.
[[noreturn]] void kit_failure(int line);
