#pragma once
// Where the printing run's labels go, by the output's name: a file or device, "-" for
// standard output when the program kept it for the labels (a batch run), or a printer
// name of the old systems (PRN, LPT1 ...) for the print spooler.
#include <memory>
#include <string>

#include "engine/files/textfile.h"

/// Opens the output named name for the printing run, emptied first: in text mode for a
/// text printer, as bytes for pages (a PDF or a PNG), which the print spooler then gets
/// to print through its filters rather than raw. Null when it cannot be opened (errno
/// set; output_failure_reason says why).
std::unique_ptr<textfile::Writer> open_output(const std::string& name, bool pages = false);

/// Sets the reason output_failure_reason gives for the latest output (what kept pages
/// from being drawn there).
void set_output_refusal(std::string why);

/// Why the latest output failed, in words: what went wrong with the spooler or with the
/// name itself, else the system's text for err.
std::string output_failure_reason(int err);

/// True when name is "-", standard output.
bool standard_output_name(const std::string& name);

/// Keeps standard output for the labels alone: whatever the program prints to standard
/// output from now on (its messages) goes to standard error, and the output "-" is the
/// standard output the program was given. False when it cannot be done.
bool keep_standard_output_for_labels();
