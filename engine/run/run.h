#pragma once
// The printing run: opens the output, prints the alignment pages, builds the labels from
// the job's records (or from the text typed for screen labels) row by row, frames every
// page with the format's page strings and reports how many labels went out.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/job/sheet.h"

/// Where the run talks to the user; each program puts it at its own place on the screen
/// (a batch run, where the cursor stands).
class MessagePlace {
 public:
  virtual ~MessagePlace() = default;
  /// Shows text at the message place; text carries its own line ends.
  virtual void show(std::string_view text) = 0;
  /// Asks how many screen labels to print and returns the answer read as a number;
  /// none when no answer can be had (the reason is already reported).
  virtual std::optional<int16_t> ask_count() = 0;
  /// True when a refused count can be asked again (someone is at the keyboard).
  virtual bool interactive() const = 0;
  /// Reports that the output could not be opened or written; err is the system's reason.
  virtual void output_failed(int err) = 0;
  /// Reports why the run could not go on, a text without line end: at the message place,
  /// unless the program puts failures elsewhere (a batch run, on standard error).
  virtual void report(std::string_view text) { show(text); }
  /// Reports why the job's options cannot be printed (nothing was printed), as report does
  /// unless the program says otherwise.
  virtual void refuse(std::string_view text) { report(text); }
  /// Passes on a line the print spooler answered (the number of the job it queued), a
  /// text without line end, once the count is shown: where the program has room for it,
  /// at the message place unless the program says otherwise.
  virtual void pass_on(std::string_view line) { show(line); }
};

/// What a program adds to the run besides its message place.
struct RunSteps {
  /// tavu: its second command-line argument ("d=xxx"), from which the displacement comes.
  std::optional<std::string> argument;
  /// tavuunx: saves the job once the labels are out, given the count printed; false when
  /// that failed (the step has reported it).
  std::function<bool(long imprimees)> last;
};

/// The run ended with everything printed (and saved, when asked).
constexpr int RUN_DONE = 0;
/// The run could not print (output or input failed) or could not save the job.
constexpr int RUN_FAILED = 1;

/// tavu: the displacement that its run argument "d=xxx" gives, the number after the first
/// two characters; 0 without an argument.
int16_t displacement_of(const std::optional<std::string>& argument);

/// Prints the job described by the job state with format slot FORMAT; RUN_DONE or RUN_FAILED.
int execution(MessagePlace& msg, const RunSteps& steps = {});

class RunSink;
/// The labels of the job laid out on sheet s as the run lays them out, from the first
/// record (or the screen texts), handed to sink as pages are (no attribute strings in the
/// lines, the page strings as commands), and no output written: for a preview, which
/// stops the run (res falls) once it has the labels it shows. count is how many screen
/// labels to build. False when nothing could be read.
bool preview_run(const Sheet& s, RunSink& sink, long count);
