#pragma once
// A job printed on a label sheet named by its maker and part ("Avery L7160"): the job's
// format derived from the sheet's template, the listing of the sheets, and the derived
// format added to the formats file.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "engine/sheets/sheet_format.h"

/// The pitch the job's format is derived at.
Pitch job_pitch();

/// The name a derived format is given: the sheet's and the pitch's ("Avery L7160 10x6").
std::string derived_format_name(const SheetTemplate& t, Pitch p);

/// Fills slot 0 with the format of the sheet named, at the job's pitch, and selects it
/// (FORMAT 0, the Formats step done); modele names the sheet. Returns the refusal, a line
/// without its end, naming the nearest sheets or telling how to install them; empty when
/// taken.
std::string use_template(std::string_view name);
/// The same, with the sheets of set.
std::string use_template(const TemplateSet& set, std::string_view name);

/// For a text printer: how far the cells of the job's format stray from the sheet at
/// most, and the standard pitch that strays least, as one line with its end. Empty when
/// the job's format is no sheet's.
std::string drift_line();

/// Writes the sheets whose brand, part or description holds text to out, one a line:
/// name, paper, labels across x down, a label's size in mm, description. With no
/// template at all, says on err how to install them. Returns the exit status, 0.
int list_templates(std::string_view text, std::FILE* out, std::FILE* err);

/// Adds the format slot 0 holds (that of --modele) to the formats file, under its lock, as
/// the new-format form's "O" does; says what became of it, naming program. Returns the
/// exit status.
int add_derived_format(const char* program);

/// What the options --modeles, --modele and --ajouter-format ask before the program
/// starts, naming program in what it says: a listing, a refusal, or a format added, each
/// ending the program with the status returned. None when the program goes on (with the
/// format of --modele in slot 0 unless a settings file is to be read, which derives it).
std::optional<int> take_sheet_options(const char* program, int argc, char** argv,
                                      bool settings_to_read);
