#pragma once
// The job's options of the printing run, which the old programs never had: starting on a
// partly used sheet, copies, no empty lines, spreadsheet exports and their header line.
// Each is at its default until a job names it, and the defaults print exactly what the
// old programs printed.
//
// One table holds them all (job_option_table): a row gives an option's key, which is both
// its key in the settings file's [execution] and its long option --key, its line in
// --help, and what its value is and where it goes. The settings file's reading and writing,
// the long options of both programs (engine/long_options.cpp), --help and the tests that
// run random jobs all walk that table, so an option added there is known to all of them.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

/// The options of the job in force.
struct JobOptions {
  long debut = 1;          ///< position of the first label on the first page, from 1
  long copies = 1;         ///< labels printed in a row for each record (or screen label)
  bool compacter = false;  ///< a line whose fields are all empty is left out
  bool csv = false;        ///< delimited records read as spreadsheet exports (quotes)
  bool entete = false;     ///< the first record names the fields and is not printed
};
extern JobOptions job_options;

/// An option whose value is a number from 1 to 32767, 1 until a job names it.
struct CountOption {
  long JobOptions::*member;               ///< where the value goes
  const char* shown;                      ///< how --help names the value ("N")
  static constexpr long largest = 32767;  ///< the largest value
  static constexpr const char* wanted = "un nombre de 1 a 32767";  ///< said by a refusal
};

/// An option that is on (1) or off (0), off until a job names it; named alone on the
/// command line it is switched on.
struct FlagOption {
  bool JobOptions::*member;                        ///< where the value goes
  static constexpr const char* wanted = "0 ou 1";  ///< said by a refusal
};

/// One option of the job.
struct JobOption {
  const char* key;   ///< its key in [execution], and its long option's name
  const char* help;  ///< its line in --help (plain ASCII)
  std::variant<CountOption, FlagOption> value;  ///< what its value is, and where it goes
};

/// Every option of the job, in the order the settings file and --help list them.
std::span<const JobOption> job_option_table();

/// The row of key; null when no option has it.
const JobOption* find_job_option(std::string_view key);

/// How --help names the option's value ("N"); null when it takes none on the command line.
const char* shown_value(const JobOption& option);

/// Every option at its default, none named by the command line; reset_state calls it.
void reset_job_options();

/// True when the labels are laid out as the old programs did: from the first position,
/// once each, every line kept. The run then takes its plain way.
bool plain_layout();

/// Where a value comes from: one named on the command line holds over the settings file's.
enum class OptionSource { settings, command_line };

/// Sets the option key from its text (blanks around it ignored). Returns the refusal to
/// report, empty when accepted. An option named on the command line keeps that value: a
/// settings value is passed over, and a later command-line value is only checked, the
/// leftmost counting as for -f and -l.
std::string set_job_option(std::string_view key, std::string_view value, OptionSource from);

/// The long option --key of the command line, with the value after its "=" (none for an
/// on/off option, which it switches on); false when refused.
bool take_job_option(const JobOption& option, std::optional<std::string_view> value);

/// The [execution] lines ("copies=2\n", ...) of the options that are not at their defaults.
std::string option_settings_lines();
