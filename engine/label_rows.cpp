#include "engine/label_rows.h"

#include <algorithm>
#include <cstring>

namespace {

// The longest run of empty lines after a row that the block holds; more is no sheet.
constexpr long kMostEmptyLines = 4096;

constexpr char kBlanks[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                              ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// Copies exactly n bytes in blocks that overlap at the end instead of running on: the
// bytes after a label's columns are the next label's or a line end. A field is a few
// dozen bytes, for which this costs less than a call.
inline void copy_exact(char* to, const char* from, std::size_t n) {
  if (n >= 16) {
    for (std::size_t i = 0; i + 16 < n; i += 16) std::memcpy(to + i, from + i, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else if (n > 0) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

inline void fill_blanks(char* to, std::size_t n) {
  if (n < 16) return copy_exact(to, kBlanks, n);
  for (std::size_t i = 0; i + 16 < n; i += 16) std::memcpy(to + i, kBlanks, 16);
  std::memcpy(to + n - 16, kBlanks, 16);
}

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
}

LabelRows::Line LabelRows::line(long k, long i) {
  char* at = block_.data() + static_cast<std::size_t>(i - 1) * stride_ +
             static_cast<std::size_t>(M_ + (k - 1) * (C_ + H_));
  fill_blanks(at, static_cast<std::size_t>(C_));
  return Line(at, C_);
}

void LabelRows::blank_label(long k) {
  for (long i = 1; i <= L_; ++i) line(k, i);
}

bool LabelRows::Line::add(std::string_view text) {
  if (used_ >= width_) return false;
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(width_ - used_));
  copy_exact(at_ + used_, text.data(), n);
  // The blank after the text is the one already there.
  used_ += static_cast<long>(n) + 1;
  return true;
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
