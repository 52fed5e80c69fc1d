#include "engine/run/preview.h"

#include "engine/charsets/encoding.h"
#include "engine/job/formats.h"
#include "engine/job/sheet.h"
#include "engine/run/run.h"
#include "engine/run/sink.h"

namespace {

// The run's rows, kept as lines until the labels wanted are there; then the run stops.
class Capture final : public RunSink {
 public:
  Capture(long lines_wanted) : wanted_(lines_wanted) {}
  void command(std::string_view) override {}
  void line(std::string_view text, bool) override {
    if (static_cast<long>(lines.size()) < wanted_) lines.emplace_back(text);
    if (static_cast<long>(lines.size()) >= wanted_) res = false;
  }
  void row(const LabelRows& rows, long labels) override {
    rows.each_line(labels, [this](std::string_view text) { line(text, true); });
  }
  void page_end() override {}
  std::vector<std::string> lines;

 private:
  long wanted_;
};

// The columns of a printed line from column from on, at most n; in the printer's
// characters (those of a UTF-8 printer take several bytes).
std::string columns(const std::string& line, std::size_t from, std::size_t n) {
  if (!printer_multibyte()) return from < line.size() ? line.substr(from, n) : "";
  std::size_t at = 0, col = 0, start = line.size();
  for (; at < line.size(); ++at) {
    if ((static_cast<unsigned char>(line[at]) & 0xC0) == 0x80) continue;
    if (col == from) start = at;
    if (col == from + n) break;
    ++col;
  }
  return start < at ? line.substr(start, at - start) : "";
}

}  // namespace

std::vector<PreviewLabel> preview_labels(std::size_t most) {
  Sheet s = sheet_of(FORMAT);
  if (s.N <= 0 || s.L <= 0 || s.C <= 0 || most == 0) return {};
  auto wanted = static_cast<long>(most);
  if (s.R > 0) wanted = std::min(wanted, s.N * s.R);
  // Laid out one column wider than the label, with one blank between labels and nothing
  // else around them: a line whose last column is not blank had more to show.
  const long C = s.C;
  s.C = C + 1;
  s.H = 1;
  s.M = s.V = s.P = s.R = 0;
  const long rows = (wanted + s.N - 1) / s.N;
  Capture capture(rows * s.L);
  if (!preview_run(s, capture, wanted)) return {};
  std::vector<PreviewLabel> labels;
  const auto pitch = static_cast<std::size_t>(C + 2), width = static_cast<std::size_t>(C);
  for (long label = 0; label < wanted; ++label) {
    const long row = label / s.N, across = label % s.N;
    if ((row + 1) * s.L > static_cast<long>(capture.lines.size())) break;
    PreviewLabel p;
    for (long i = 0; i < s.L; ++i) {
      const std::string& line = capture.lines[static_cast<std::size_t>(row * s.L + i)];
      const std::string cell = columns(line, static_cast<std::size_t>(across) * pitch, width + 1);
      const std::string text = columns(cell, 0, width);
      p.lines.push_back(printer_to_screen(text));
      p.too_long.push_back(columns(cell, width, 1).find_first_not_of(' ') != std::string::npos);
    }
    labels.push_back(std::move(p));
  }
  return labels;
}
