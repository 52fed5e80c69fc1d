#include "engine/run/page_sink.h"

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "engine/charsets/encoding.h"
#include "engine/job/page_setup.h"
#include "engine/job/sheet_places.h"

namespace {

constexpr double kPngDpi = 150;
constexpr double kMostPixels = 16e6;
constexpr double kPointsPerMm = 72 / 25.4;

bool ends_with_letters(const std::string& name, std::string_view end) {
  if (name.size() < end.size()) return false;
  for (std::size_t i = 0; i < end.size(); ++i) {
    char c = name[name.size() - end.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != end[i]) return false;
  }
  return true;
}

// U+0300 to U+036F, accents written after their letter, stand on its column, as the
// layout counts them (append_columns).
bool stands_on_its_letter(char32_t ch) {
  return ch >= 0x300 && ch <= 0x36F;
}

}  // namespace

PageOutput page_output_of(const std::string& name) {
  if (page_setup.pdf || ends_with_letters(name, ".pdf")) return PageOutput::pdf;
  if (ends_with_letters(name, ".png")) return PageOutput::png;
  return PageOutput::none;
}

PageSink::PageSink(const tavu_page_calls& calls, const Sheet& s)
    : calls_(calls),
      s_(s),
      cell_pt_(72 / page_setup.cpi),
      pitch_pt_(72 / page_setup.lpi),
      offset_x_pt_(page_setup.offset_x_mm * kPointsPerMm),
      offset_y_pt_(page_setup.offset_y_mm * kPointsPerMm),
      decoded_by_columns_(codage_active()),
      cp437_(Charset::open("CP437")) {
  // A sheet that does not end its pages (0 rows a page, continuous forms) gets as many
  // whole rows a page as the paper holds, or as its template has labels for.
  const long row_lines = std::max(0L, s.L) + std::max(0L, s.V);
  if (s.R <= 0 && row_lines > 0) {
    long rows = 0;
    if (sheet_places && s.N > 0)
      rows = (static_cast<long>(sheet_places->origins.size()) + s.N - 1) / s.N;
    else
      rows = static_cast<long>(std::floor(paper_height_pt() / (row_lines * pitch_pt_)));
    lines_per_page_ = std::max(1L, rows) * row_lines;
  }
}

// The module's bytes, to the output; pages given up write nothing more.
int PageSink::take_bytes(void* self, const unsigned char* bytes, size_t length) {
  textfile::Writer* out = static_cast<PageSink*>(self)->out_;
  if (!out) return EPIPE;
  if (out->write_bytes(std::string_view(reinterpret_cast<const char*>(bytes), length))) return 0;
  return out->error() ? out->error() : EIO;
}

PageSink::~PageSink() {
  out_ = nullptr;
  if (page_) calls_.close(page_, nullptr);
}

std::unique_ptr<PageSink> PageSink::open(const tavu_page_calls& calls, PageOutput kind,
                                         const Sheet& s, textfile::Writer& out, std::string& why) {
  std::unique_ptr<PageSink> sink(new PageSink(calls, s));
  tavu_page_setup setup{};
  setup.width_pt = sheet_places ? sheet_places->paper_width_pt : paper_width_pt();
  setup.height_pt = sheet_places ? sheet_places->paper_height_pt : paper_height_pt();
  setup.cell_width_pt = sink->cell_pt_;
  setup.line_pitch_pt = sink->pitch_pt_;
  setup.png = kind == PageOutput::png;
  // A preview of a paper too big for one image in memory comes coarser than 150 dpi would
  // make it: 16 million pixels at most, 64 MiB (an A4 page at 150 dpi has 2.2 million).
  const double square_inches = setup.width_pt / 72 * setup.height_pt / 72;
  setup.png_dpi = std::min(kPngDpi, std::sqrt(kMostPixels / square_inches));
  char reason[256] = "";
  sink->out_ = &out;
  sink->page_ = calls.open(&setup, take_bytes, sink.get(), reason, sizeof reason);
  if (!sink->page_) {
    why = reason;
    return nullptr;
  }
  return sink;
}

bool PageSink::place(long col, tavu_page_char& c) const {
  if (!sheet_places) {
    c.x_pt = static_cast<float>(offset_x_pt_ + col * cell_pt_);
    c.y_pt = static_cast<float>(offset_y_pt_ + line_ * pitch_pt_);
    return true;
  }
  // The label whose cells hold the column: its row on the page, its place across, and
  // the line and column inside it.
  const long row_lines = s_.L + s_.V, pitch = s_.C + s_.H, in_row = col - s_.M;
  if (row_lines <= 0 || pitch <= 0 || in_row < 0) return false;
  const long row = line_ / row_lines, i = line_ % row_lines;
  const long k = in_row / pitch, ch = in_row % pitch;
  if (i >= s_.L || ch >= s_.C || k >= s_.N) return false;
  const auto label = static_cast<std::size_t>(row * s_.N + k);
  if (label >= sheet_places->origins.size()) return false;
  const LabelOrigin& o = sheet_places->origins[label];
  const double margin = sheet_places->margin_pt;
  c.x_pt = static_cast<float>(offset_x_pt_ + o.x_pt + margin + ch * cell_pt_);
  c.y_pt = static_cast<float>(offset_y_pt_ + o.y_pt + margin + i * pitch_pt_);
  return true;
}

// The line's characters: UTF-8 where its bytes are UTF-8 (an encoded job's always are: its
// printer takes UTF-8 while pages are drawn), else each byte as code page 437 has it. In a
// job of bytes each byte took a column, so a character of several bytes would move the
// labels after it on the line to the left: each label starts again at its own column.
// Most of a line is blanks, passed over a byte at a time.
void PageSink::line(std::string_view text, bool) {
  if (lines_per_page_ > 0 && line_ == lines_per_page_) page_end();
  chars_.clear();
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  const long pitch = s_.C + s_.H;
  long next_col = 0, col = 0;          // in characters, for an encoded job
  long next_label = s_.M, shrink = 0;  // in bytes, for a job of bytes
  for (const unsigned char* at = p; at < end;) {
    if (*at == ' ') {
      ++at;
      ++next_col;
      continue;
    }
    const long byte_col = at - p;
    char32_t ch = *at;
    std::size_t len = 1;
    if (ch >= 0x80) {
      len = decode_utf8(at, end, ch);
      if (ch == NO_CHARACTER) {
        len = 1;
        if (!cp437_ || cp437_->decode(at, at + 1, ch) != 1 || ch == NO_CHARACTER) ch = 0xFFFD;
      }
    }
    at += len;
    if (stands_on_its_letter(ch) && byte_col > 0) {
      // drawn in its letter's cell
    } else if (decoded_by_columns_) {
      col = next_col++;
    } else {
      for (; pitch > 0 && byte_col >= next_label; next_label += pitch) shrink = 0;
      col = byte_col - shrink;
      shrink += static_cast<long>(len) - 1;
    }
    if (ch < ' ' || ch == 0x7F) continue;
    tavu_page_char c{static_cast<uint32_t>(ch), 0, 0};
    if (place(col, c)) chars_.push_back(c);
  }
  if (!chars_.empty()) calls_.draw(page_, chars_.data(), chars_.size());
  ++line_;
}

void PageSink::row(const LabelRows& rows, long labels) {
  rows.each_line(labels, [this](std::string_view text) { line(text, true); });
}

void PageSink::page_end() {
  if (line_ == 0) return;  // nothing on it: no sheet to feed
  calls_.end_page(page_);
  line_ = 0;
}

int PageSink::finish() {
  page_end();
  void* page = page_;
  page_ = nullptr;
  return calls_.close(page, &missing_);
}
