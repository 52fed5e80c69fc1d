#pragma once
// The settings file of batch runs: a whole job saved as key=value lines in sections
// [format], [fichiers], [presentation] and [execution], written at the end of a run
// (-e) and replayed later without any screen (-l).
#include <functional>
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

/// A line of a section cut at its first "=" (leading "=" skipped first).
struct KeyLine {
  std::string_view key;                   ///< the text before the "="
  std::optional<std::string_view> value;  ///< the text after it; none without "="
};
/// The key and value of line; none for a line made only of "=" characters.
std::optional<KeyLine> key_line(std::string_view line);

/// Hands take each line (or piece of at most longest characters) of the first section
/// named section of file fileini, line end excluded, until take returns true or the
/// section ends. Returns 0, or the system's reason when the file could not be opened or
/// read to the end of the section.
int walk_section(const std::string& fileini, std::string_view section,
                 const std::function<bool(std::string_view line)>& take, std::size_t longest);

/// What became of loading a settings file.
enum class Loaded {
  ready,   ///< the job is in the job state, format slot 0 selected
  failed,  ///< the settings, data or layout file cannot serve (reported); exit 1
};

/// Fills the job state from the settings file named by inifile (-l), reporting on
/// standard error what could not be opened.
Loaded load_settings();

/// Fills the job state from the settings file named file: for a batch run (-l, with its
/// -i and -o, and the labels alone on standard output when that is the output), or to
/// open the job in the menus (--ouvrir), every step done.
Loaded load_job(const std::string& file, bool batch);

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
