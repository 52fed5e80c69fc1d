#pragma once
// The list of the data's fields that F2 shows while a presentation line is typed: each
// field's number beside its header name, or else its value in the first record.
#include <string>
#include <vector>

/// Shows fields (in the screen's characters; field k + 1 at fields[k]) over the whole
/// screen under title, scrolled by Up, Down, PgUp and PgDn, until any other key; the screen under
/// it and the cursor then come back as they were.
void show_field_list(const std::vector<std::string>& fields, const char* title);
