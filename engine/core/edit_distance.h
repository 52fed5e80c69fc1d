#pragma once
// How far a mistyped name is from a known one, for the refusals that name the nearest.
#include <cstddef>
#include <string_view>

/// ASCII letter case aside, c.
char folded(char c);

/// How many letters must be changed, added or left out to make a into b, letter case aside.
std::size_t edit_distance(std::string_view a, std::string_view b);
