#pragma once
// Reading gLabels' template files with expat: <Template> sheets (aliases by `equiv`
// left to resolve once every file is read) and the <Paper-size> names of paper-sizes.xml.
#include <string>
#include <string_view>

#include "engine/sheets/sheet_template.h"

/// Adds to set what the XML text holds; shown names the text in a fault. Text that is not
/// well-formed keeps the sheets read before the fault and adds a fault line.
void read_template_text(std::string_view xml, const std::string& shown, TemplateSet& set);

/// The same for the file at path; false (with a fault line) when it cannot be read.
bool read_template_file(const std::string& path, TemplateSet& set);
