#pragma once
// The keys of a settings file that keep what the run used besides its format, files,
// lines and options: the layout file and the displacement of a fixed-record job
// ([fichiers]) and the attributes of lines and fields ([presentation]). A file without
// them reads as it always did: no layout beyond -f, no displacement beyond -d, no
// attribute.
#include <string>
#include <string_view>

/// The loader's lookup in the file being loaded: false after reporting that it could not
/// be read.
bool settings_lookup(std::string_view section, std::string_view key, std::string& out);
/// The file being loaded.
const std::string& settings_source();

/// "fichier_format=" and "deplacement=" lines for [fichiers] when the job reads fixed
/// records; nothing otherwise.
std::string layout_lines();
/// Takes the saved layout file and displacement, each unless the command line named its
/// own (-f, -d; tavu's arguments); false when the file could not be read (reported).
bool load_layout_keys();

/// "activationNN=" and "desactivationNN=" lines for [presentation], one pair for each
/// attribute set that a label can print (numbers 0 to the last field store), their
/// strings written as control strings, so that any byte reads back as it was.
std::string attribute_lines();
/// Sets the attributes saved: each number that has either key, from 0 to the last field
/// store (the numbers attribute_lines writes); false when the file could not be read
/// (reported).
bool load_attribute_keys();
