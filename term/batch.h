#pragma once
// The batch path of tavuunx: with -l, the job comes from a settings file and is printed
// at once, with no menu and no screen but the run's own messages.

/// Loads the job from the settings file named by inifile and prints it; returns the exit
/// status: 0 when everything was printed (and saved with -e), 1 when a file could not be
/// opened, read or written or the layout cannot cut the records (each reported on
/// standard error). before_printing, when given, runs once the job is loaded and before
/// it is printed, so that a program of its own may add to the job what the file cannot
/// carry.
int batch_run(void (*before_printing)() = nullptr);
