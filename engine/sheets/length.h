#pragma once
// Lengths as the template files write them: a number and a unit (pt, mm, cm, in, pc),
// points when there is none.
#include <optional>
#include <string_view>

/// The length in points; none when text is no length (or no finite one of a sane size).
std::optional<double> length_pt(std::string_view text);
