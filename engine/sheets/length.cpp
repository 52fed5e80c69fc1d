#include "engine/sheets/length.h"

#include <charconv>
#include <cmath>

namespace {

struct Unit {
  std::string_view name;
  double points;
};
constexpr Unit kUnits[] = {
    {"", 1.0}, {"pt", 1.0}, {"mm", 72.0 / 25.4}, {"cm", 72.0 / 2.54}, {"in", 72.0}, {"pc", 12.0},
};

// No sheet is a hundred metres long: a larger number is a slip, and would only overflow the
// sums made of it later.
constexpr double kLongest = 1e6;

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<double> length_pt(std::string_view text) {
  text = trimmed(text);
  double number = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (ec != std::errc() || end == text.data()) return std::nullopt;
  const std::string_view unit = trimmed(text.substr(static_cast<std::size_t>(end - text.data())));
  for (const Unit& u : kUnits) {
    if (unit != u.name) continue;
    const double pt = number * u.points;
    if (!std::isfinite(pt) || std::fabs(pt) > kLongest) return std::nullopt;
    return pt;
  }
  return std::nullopt;
}
