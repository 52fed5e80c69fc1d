#pragma once
// The list of the data's fields that F2 opens while a presentation line is typed: each
// field's number beside its header name, or else its value in the first record.
#include <string>
#include <vector>

/// Shows fields (in code page 437; field k + 1 at fields[k]) in a window of its own at
/// the top left of device dev, under title, scrolled by Up, Down, PgUp and PgDn, until
/// any other key; the window then goes and what it covered is shown again.
void field_list_window(int dev, const std::vector<std::string>& fields, const char* title);
