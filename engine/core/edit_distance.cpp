/*
 * Computes the Levenshtein distance while keeping one row of the table, which each character of a
 * overwrites in place.
 */
#include "engine/core/edit_distance.h"

#include <algorithm>
#include <numeric>
#include <vector>

char folded(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::size_t edit_distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // Holds the upper-left cell, which the write to row[j - 1] has already destroyed; a match
    // takes it at no cost.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const bool same = folded(a[i - 1]) == folded(b[j - 1]);
      row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}
