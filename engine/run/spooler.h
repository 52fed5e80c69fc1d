#pragma once
// The printer names of the old systems, PRN and LPT1 to LPT3. Written to, they send the
// labels raw to the system's print spooler, fed on its standard input, as the old printer
// port got them. The spooler is started without a shell, its words passed as a list, so
// no queue name can become a command.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/textfile.h"

/// True when name is PRN, LPT1, LPT2 or LPT3, in any case, with or without a final ":".
bool printer_name(std::string_view name);

/// The print queue for printer name: TAVU_PRN, TAVU_LPT1 ... for that name, else
/// TAVU_IMPRIMANTE; empty for the spooler's default queue.
std::string printer_queue(std::string_view name);

/// The spooler's words: lp -o raw [-d QUEUE], or lpr -l [-P QUEUE] when lpr is asked for;
/// without raw (a PDF, which the spooler's filters print on any printer), lp [-d QUEUE] or
/// lpr [-P QUEUE].
std::vector<std::string> spooler_words(bool lpr, const std::string& queue, bool raw = true);

/// Starts the spooler for printer name (lp, or lpr when there is no lp) and returns a
/// writer feeding it, raw bytes in text mode or else a PDF as it is. Closing the writer
/// waits for the spooler: a spooler that ends with a failure fails the close. Null when no
/// spooler could be started (errno set).
std::unique_ptr<textfile::Writer> open_spooler(std::string_view name, bool raw = true);

/// What went wrong with the latest spooler, in words; empty when nothing did.
const std::string& spooler_failure();

/// What the latest spooler that ended well wrote to its standard output (the request id
/// of the job it queued), line ends between its lines; empty when it said nothing.
const std::string& spooler_answer();
