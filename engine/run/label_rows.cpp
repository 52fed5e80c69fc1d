#include "engine/run/label_rows.h"

#include <string>

namespace {

// The longest run of empty lines after a row that the block holds; more is no sheet.
constexpr long kMostEmptyLines = 4096;

}  // namespace

bool LabelRows::fits(const Sheet& s, const long* extra) {
  if (s.C < 0 || s.H < 0 || s.M < 0 || s.N < 1 || s.L < 0 || s.V < 0 || s.V > kMostEmptyLines)
    return false;
  // The first label's line, when it names no field, is padded from nothing: its margin,
  // columns and gap come in one step.
  if (s.M + s.C + s.H > BLANKS_MAX) return false;
  for (long i = 1; i <= s.L; ++i)
    if (extra[i] < 0 || s.M + s.N * (s.C + s.H + extra[i]) > static_cast<long>(LIGNE::limit()))
      return false;
  return true;
}

LabelRows::LabelRows(const Sheet& s, const long* extra, std::string_view line_end)
    : C_(s.C), H_(s.H), L_(s.L), M_(s.M), N_(s.N), V_(s.V), line_end_(line_end) {
  std::string text;
  for (long i = 1; i <= L_; ++i) {
    const auto width = static_cast<std::size_t>(C_ + extra[i]);
    const std::size_t pitch = width + static_cast<std::size_t>(H_);
    lines_.push_back({text.size(), pitch, width});
    text.append(static_cast<std::size_t>(M_) + static_cast<std::size_t>(N_) * pitch, ' ');
    text.append(line_end);
  }
  for (long v = 0; v < V_; ++v) text.append(line_end);
  // The last label line's copies run on past the block's end.
  size_ = text.size();
  text.append(LIGNE::kReadAhead, ' ');
  block_.assign(text.begin(), text.end());
}

void LabelRows::copy_label(long from, long to) {
  if (from == to) return;
  const auto margin = static_cast<std::size_t>(M_);
  const auto source = static_cast<std::size_t>(from - 1), copy = static_cast<std::size_t>(to - 1);
  for (const RowLine& r : lines_) {
    char* const line = block_.data() + r.start + margin;
    label_rows::copy_line(line + copy * r.pitch, line + source * r.pitch, r.width);
  }
}

void LabelRows::blank_label(long k) {
  for (long i = 1; i <= L_; ++i) blank_line(k, i);
}

void LabelRows::write(textfile::Writer& out, long labels) const {
  if (labels == N_) {
    out.write_bytes(std::string_view(block_.data(), size_));
    return;
  }
  for (const RowLine& r : lines_)
    out.write_plain_line(std::string_view(
        block_.data() + r.start,
        static_cast<std::size_t>(M_) + static_cast<std::size_t>(labels) * r.pitch));
  for (long v = 0; v < V_; ++v) out.write_bytes(line_end_);
}
