#pragma once
// The job's options of the printing run, which the old programs never had: starting on a
// partly used sheet, copies, no empty lines, spreadsheet exports and their header line.
// Each is at its default until a job names it, and the defaults print exactly what the
// old programs printed. The settings file names each by its key in [execution], the
// command line of both programs by --key=value (--key alone for the on/off ones), through
// the table of long options (engine/long_options.cpp), which --help lists.
#include <cstddef>
#include <string>
#include <string_view>

/// The options of the job in force.
struct JobOptions {
  long debut = 1;          ///< position of the first label on the first page, from 1
  long copies = 1;         ///< labels printed in a row for each record (or screen label)
  bool compacter = false;  ///< a line whose fields are all empty is left out
  bool csv = false;        ///< delimited records read as spreadsheet exports (quotes)
  bool entete = false;     ///< the first record names the fields and is not printed
};
extern JobOptions job_options;

/// Every option at its default, none named by the command line; reset_state calls it.
void reset_job_options();

/// True when the labels are laid out as the old programs did: from the first position,
/// once each, every line kept. The run then takes its plain way.
bool plain_layout();

/// The settings key of every option in [execution] (and its long option's name), in the
/// order the settings file lists them.
extern const char* const job_option_keys[];
extern const std::size_t job_option_count;

/// Where a value comes from: one named on the command line holds over the settings file's.
enum class OptionSource { settings, command_line };

/// Sets the option key from its text (blanks around it ignored; a number from 1 to 32767,
/// or 0 / 1 for an on/off option). Returns the refusal to report, empty when accepted. An
/// option named on the command line keeps that value: a settings value is passed over, and
/// a later command-line value is only checked, the leftmost counting as for -f and -l.
std::string set_job_option(std::string_view key, std::string_view value, OptionSource from);

/// The long option --key of the command line, with its value (none for an on/off option,
/// which it switches on); false when refused.
bool take_job_option(std::string_view key, std::string_view value);

/// The [execution] lines ("copies=2\n", ...) of the options that are not at their defaults.
std::string option_settings_lines();

/// Why the job's options cannot be printed on a sheet of N labels across and R rows per
/// page with L lines per label; empty when they can. With a header, the header is read
/// from the data file and every name of the presentation must be in it.
std::string options_refusal(long N, long R, long L);
