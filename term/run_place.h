#pragma once
// The terminal edition's side of the printing run: where its messages go and how the
// count of screen labels is had, at the screen or from the settings file.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/run/run.h"

/// The message place of tavuunx: row 8, column 3 of the screen in an interactive run;
/// where the cursor stands in a batch run, whose count comes from the settings file.
class TerminalPlace : public MessagePlace {
 public:
  /// batch: the run replays the settings file named by inifile.
  explicit TerminalPlace(bool batch) : batch_(batch) {}
  /// Shows text at row 8, column 3 (batch: where the cursor stands).
  void show(std::string_view text) override;
  /// Asks "Nombres : " for up to 5 digits; batch: key nombre of section execution.
  std::optional<int16_t> ask_count() override;
  /// True unless the run is a batch run.
  bool interactive() const override { return !batch_; }
  /// Reports "Erreur sortie ...:" with the system's reason on standard error.
  void output_failed(int err) override;
  /// Shows text at row 8, column 3; batch: writes it and a line end on standard error.
  void report(std::string_view text) override;
  /// Shows the spooler's line at row 9, column 3, when it fits the row; batch: writes it
  /// and a line end on standard error, where the messages of a run go.
  void pass_on(std::string_view line) override;

 private:
  bool batch_;
};

/// Runs the printing run at the terminal's message place, saving the job at its end when
/// -e was given; RUN_DONE or RUN_FAILED.
int run_terminal(bool batch);
