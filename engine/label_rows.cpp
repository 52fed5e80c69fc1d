#include "engine/label_rows.h"

#include <algorithm>
#include <cstring>

namespace {

// The longest run of empty lines after a row that the block holds; more is no sheet.
constexpr long kMostEmptyLines = 4096;

}  // namespace

bool LabelRows::fits(const Sheet& s) {
  if (s.C < 0 || s.H < 0 || s.M < 0 || s.N < 1 || s.L < 0 || s.V < 0 || s.V > kMostEmptyLines)
    return false;
  // The first label's line, when it names no field, is padded from nothing: its margin,
  // columns and gap come in one step.
  if (s.M + s.C + s.H > BLANKS_MAX) return false;
  return s.M + s.N * (s.C + s.H) <= static_cast<long>(LIGNE::limit());
}

LabelRows::LabelRows(const Sheet& s, std::string_view line_end)
    : C_(s.C), H_(s.H), L_(s.L), M_(s.M), N_(s.N), V_(s.V), line_end_(line_end) {
  const auto width = static_cast<std::size_t>(M_ + N_ * (C_ + H_));
  stride_ = width + line_end.size();
  block_.assign(
      stride_ * static_cast<std::size_t>(L_) + line_end.size() * static_cast<std::size_t>(V_), ' ');
  for (long i = 0; i < L_; ++i)
    std::memcpy(block_.data() + static_cast<std::size_t>(i) * stride_ + width, line_end.data(),
                line_end.size());
  for (long v = 0; v < V_; ++v)
    std::memcpy(block_.data() + stride_ * static_cast<std::size_t>(L_) +
                    static_cast<std::size_t>(v) * line_end.size(),
                line_end.data(), line_end.size());
  written_.assign(static_cast<std::size_t>(N_ * L_), 0);
}

void LabelRows::blank_label(long k) {
  for (long i = 1; i <= L_; ++i) line(k, i);
}

void LabelRows::write(textfile::Writer& out, long labels) const {
  if (labels == N_) {
    out.write_bytes(std::string_view(block_.data(), block_.size()));
    return;
  }
  const auto width = static_cast<std::size_t>(M_ + labels * (C_ + H_));
  for (long i = 0; i < L_; ++i)
    out.write_plain_line(
        std::string_view(block_.data() + static_cast<std::size_t>(i) * stride_, width));
  for (long v = 0; v < V_; ++v) out.write_bytes(line_end_);
}
