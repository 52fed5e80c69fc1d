#pragma once
// The settings file of batch runs: a whole job saved as key=value lines in sections
// [format], [fichiers], [presentation] and [execution], written at the end of a run
// (-e) and replayed later without any screen (-l).
#include <optional>
#include <string>
#include <string_view>

/// The line of the latest lookup, at most 99 characters, line end excluded.
extern std::string nom_zone;

/// What one lookup found.
struct Lookup {
  int error = 0;  ///< the system's reason when the file could not be opened or read, else 0
  std::optional<std::string> value;  ///< the key's value; none when absent or empty
  /// The file could be read.
  bool opened() const { return error == 0; }
};

/// Finds key parametre in the first section named section of file fileini. A line
/// matches when its key begins with parametre; the value runs to the line end, a
/// carriage return before that excluded. Opens and closes the file on every call.
Lookup read_inifile(const std::string& fileini, std::string_view section,
                    std::string_view parametre);

/// What became of loading a settings file.
enum class Loaded {
  ready,   ///< the job is in the job state, format slot 0 selected
  failed,  ///< the settings, data or layout file cannot serve (reported); exit 1
};

/// Fills the job state from the settings file named by inifile (-l), reporting on
/// standard error what could not be opened.
Loaded load_settings();

/// Writes the job of format slot FORMAT, with imprimees as its number of labels, to the
/// file named by writefile (-e), whole or not at all; false (errno set) when it failed.
bool write_settings(long imprimees);

/// The run's last step: when -e was given, saves the job, reporting a failure on standard
/// error as "Erreur ecriture fichier BATCH"; false then.
bool save_settings(long imprimees);

/// Reports text and the system's reason err on standard error, as perror does.
void report_error(const char* text, int err);
/// Reports text and reason on standard error in the same form.
void report_reason(const char* text, const std::string& reason);
/// Reports text and a line end on standard error.
void report_failure(std::string_view text);
