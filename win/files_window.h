#pragma once
// The Files step of tavu: the input name, the delimiter and the output name.
#include <optional>
#include <string>

/// Asks for the input name, the delimiter (delimited records only) and the output name
/// in a window with its text area at row, col of device dev, and opens the input with
/// pathname as the record layout file (none: delimited records). Returns 0.
int mn_fichiers(int dev, int row, int col, const std::optional<std::string>& pathname);
