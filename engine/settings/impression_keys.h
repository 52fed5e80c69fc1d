#pragma once
// The settings file's [impression] section: the geometry of a job printed as pages (pitch,
// paper, offset, PDF; engine/job/page_setup.h), kept apart from the text printer's
// sections, which it never changes. A file without it prints pages at the defaults.
#include <string>

/// Reads [impression] of the file being loaded into the page geometry, where the command
/// line named no value; false after reporting on standard error a file that cannot be read
/// or a value refused.
bool load_impression_keys();

/// The section to save, "\n[impression]\n..." with the values not at their defaults;
/// empty when all are.
std::string impression_section();
