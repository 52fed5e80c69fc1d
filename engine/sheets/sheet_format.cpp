#include "engine/sheets/sheet_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/job/sheet.h"

namespace {

// Corners closer than this stand in one row.
constexpr double kSameRow = 0.5;

// The line feeds before the first row go in the page string, which a formats file line
// must hold whole (a line of it is read 254 characters at a time): 40 of them, 160.
constexpr long kMostTopLines = 40;

std::vector<LabelCorner> every_corner(const SheetTemplate& t) {
  std::vector<LabelCorner> corners;
  for (const SheetLayout& l : t.layouts)
    for (int j = 0; j < l.ny; ++j)
      for (int i = 0; i < l.nx; ++i) corners.push_back({l.x0 + i * l.dx, l.y0 + j * l.dy});
  return corners;
}

// One cell position a label's text needs: the index of its column (or row) and where on
// the paper, in points, its text begins.
struct Wanted {
  long index;
  double at;
};

// The best start and step for labels of size cells: start + index * (size + gap) cells of
// cell points each, nearest to where each label's text begins. Returns the largest miss.
// most_start(gap): the largest start that gap leaves room for.
template <typename MostStart>
double fit(const std::vector<Wanted>& wanted, long size, double cell, MostStart most_start,
           long most_gap, int& start, int& gap) {
  double best = std::numeric_limits<double>::infinity();
  start = gap = 0;
  for (long g = 0; g <= most_gap; ++g) {
    // For one gap the misses move together with the start: the best start halves the
    // spread of what is left once each label's steps are taken off.
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (const Wanted& w : wanted) {
      const double rest = w.at - static_cast<double>(w.index * (size + g)) * cell;
      lo = std::min(lo, rest);
      hi = std::max(hi, rest);
    }
    // The misses grow both ways from the best start: one kept within bounds is best there.
    const long centre = std::lround((lo + hi) / 2 / cell);
    for (long s = centre - 1; s <= centre + 1; ++s) {
      const long at = std::clamp(s, 0L, most_start(g));
      const double miss = std::max(std::fabs(hi - at * cell), std::fabs(lo - at * cell));
      if (miss < best - 1e-9) {
        best = miss;
        start = static_cast<int>(at);
        gap = static_cast<int>(g);
      }
    }
  }
  return best;
}

// Whole cells of cell points in length points, at least one.
int cells_in(double length, double cell, long most) {
  const double n = std::floor(length / cell + 1e-9);
  return static_cast<int>(std::clamp(n, 1.0, static_cast<double>(most)));
}

}  // namespace

SheetGrid sheet_grid(const SheetTemplate& t) {
  std::vector<LabelCorner> corners = every_corner(t);
  std::sort(corners.begin(), corners.end(), [](const LabelCorner& a, const LabelCorner& b) {
    return a.y < b.y - kSameRow || (std::fabs(a.y - b.y) <= kSameRow && a.x < b.x);
  });
  std::vector<int> row_sizes;
  for (std::size_t k = 0; k < corners.size(); ++k) {
    if (k == 0 || std::fabs(corners[k].y - corners[k - 1].y) > kSameRow) row_sizes.push_back(0);
    ++row_sizes.back();
  }
  SheetGrid g;
  g.corners = std::move(corners);
  const bool even = !row_sizes.empty() && std::all_of(row_sizes.begin(), row_sizes.end(),
                                                      [&](int n) { return n == row_sizes[0]; });
  g.across = even ? row_sizes[0] : 1;
  g.down = static_cast<int>(g.corners.size()) / std::max(g.across, 1);
  return g;
}

DerivedFormat derive_format(const SheetTemplate& t, Pitch p, int row_limit) {
  const double cw = 72.0 / p.cpi, lh = 72.0 / p.lpi;
  const SheetGrid g = sheet_grid(t);
  DerivedFormat f;
  f.across = g.across;
  f.down = g.down;
  if (g.corners.empty()) return f;
  const long across = std::max(g.across, 1);
  f.chars = cells_in(t.width - 2 * t.margin, cw, std::max(1L, row_limit / across - 1));
  f.lines = cells_in(t.height - 2 * t.margin, lh, MAX_LABEL_LINES);
  std::vector<Wanted> xs, ys;
  for (std::size_t k = 0; k < g.corners.size(); ++k) {
    const long i = static_cast<long>(k) % across, j = static_cast<long>(k) / across;
    xs.push_back({i, g.corners[k].x + t.margin});
    ys.push_back({j, g.corners[k].y + t.margin});
  }
  // The row must stay within a line: fewer blanks between labels when it would not.
  const long most_gap =
      across > 1 ? std::clamp((row_limit - across * f.chars) / (across - 1), 0L, BLANKS_MAX) : 0;
  // The left margin too: the row's last label ends within the line.
  const auto most_margin = [&](long g) {
    return std::clamp(row_limit - across * f.chars - (across - 1) * g, 0L, BLANKS_MAX);
  };
  const double miss_x = fit(xs, f.chars, cw, most_margin, most_gap, f.margin, f.blanks);
  const double miss_y = fit(
      ys, f.lines, lh, [](long) { return kMostTopLines; }, g.down > 1 ? BLANKS_MAX : 0, f.top_lines,
      f.gap_lines);
  f.across_mm = miss_x / PT_PER_MM;
  f.down_mm = miss_y / PT_PER_MM;
  f.drift_mm = std::max(f.across_mm, f.down_mm);
  return f;
}

std::vector<Pitch> standard_pitches() {
  std::vector<Pitch> all;
  for (double lpi : {6.0, 8.0})
    for (double cpi : {10.0, 12.0, 15.0, 16.67, 17.1}) all.push_back({cpi, lpi});
  return all;
}

LeastDrift least_drifting_pitch(const SheetTemplate& t, int row_limit) {
  LeastDrift best{{}, std::numeric_limits<double>::infinity()};
  double best_sum = best.drift_mm;
  for (const Pitch& p : standard_pitches()) {
    const DerivedFormat f = derive_format(t, p, row_limit);
    const double sum = f.across_mm + f.down_mm;
    const bool tie = std::fabs(f.drift_mm - best.drift_mm) <= 1e-9;
    if (f.drift_mm < best.drift_mm - 1e-9 || (tie && sum < best_sum - 1e-9)) {
      best = {p, f.drift_mm};
      best_sum = sum;
    }
  }
  return best;
}

std::string pitch_number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", v);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}
