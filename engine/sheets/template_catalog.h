#pragma once
// The label-sheet templates a job may name: gLabels' files of the system
// (libglabels-3.0/templates/ under each folder of XDG_DATA_DIRS), the user's own
// ($XDG_DATA_HOME/tavu/templates/) and those of the folder TAVU_MODELES names, in that
// order, a later sheet of the same name replacing an earlier one.
#include <string>
#include <string_view>
#include <vector>

#include "engine/sheets/sheet_template.h"

/// What a user without templates is told to do.
constexpr const char* HOW_TO_GET_TEMPLATES = "apt install glabels-data";

/// The folders looked in, in order, from the environment.
std::vector<std::string> template_folders();

/// Reads every *.xml of folders (a missing folder holds none), then gives each sheet its
/// paper and each alias the sheet it names; the sheets come sorted by name.
TemplateSet load_templates(const std::vector<std::string>& folders);

/// The templates of template_folders(), read once for the program's life.
const TemplateSet& installed_templates();

/// A name folded for comparing: ASCII letter case aside, blanks run together and trimmed.
std::string sheet_key(std::string_view name);

/// The sheet named "BRAND PART" (letter case and blanks aside); null when none.
const SheetTemplate* find_template(const TemplateSet& set, std::string_view name);

/// The sheets whose brand, part or description holds text (letter case aside); all of them
/// for an empty text.
std::vector<const SheetTemplate*> matching_templates(const TemplateSet& set, std::string_view text);

/// Up to three names of set nearest to a mistyped name, nearest first; none when no name
/// is near.
std::vector<std::string> nearest_template_names(const TemplateSet& set, std::string_view name);
