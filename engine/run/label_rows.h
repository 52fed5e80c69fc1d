#pragma once
// A row of labels laid out by columns: blanks with the line ends and the empty lines
// after the row already in place, each label written into its own columns, a full row
// sent out as one block. This holds only while no line can reach its buffer's limit, no
// margin or padding step is cut short, and no attribute string moves the columns; the
// printing run checks that with fits() and builds its lines one by one otherwise.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/ligne.h"
#include "engine/files/textfile.h"
#include "engine/job/sheet.h"

namespace label_rows {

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

inline constexpr char kBlanks[LIGNE::kReadAhead] = {
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// Blanks the bytes from to on up to end, and up to kReadAhead - 1 after end: a kReadAhead
// at least.
[[gnu::always_inline]] inline void blank_blocks(char* to, const char* end) {
  do {
    std::memcpy(to, kBlanks, sizeof kBlanks);
    to += sizeof kBlanks;
  } while (to < end);
}

// copy_exact for a label's line, a few dozen bytes as a rule: in blocks of kReadAhead.
inline void copy_line(char* to, const char* from, std::size_t n) {
  constexpr std::size_t step = LIGNE::kReadAhead;
  if (n < step) return copy_exact(to, from, n);
  if (n > 2 * step)
    for (std::size_t i = step; i + step < n; i += step) std::memcpy(to + i, from + i, step);
  std::memcpy(to, from, step);
  std::memcpy(to + n - step, from + n - step, step);
}

// Copies n bytes of from to to, and what follows them up to a kReadAhead in all: from
// may be read that far (a line's text), or n is 0.
[[gnu::always_inline]] inline void copy_ahead(char* to, const char* from, std::size_t n) {
  if (n > LIGNE::kReadAhead) return copy_exact(to, from, n);
  std::memcpy(to, n ? from : kBlanks, LIGNE::kReadAhead);
}

}  // namespace label_rows

class LabelRows {
 public:
  /// Whether the rows of sheet s can be laid out by columns, when each label adds
  /// extra[i] bytes of attribute strings to its line i (1 to s.L; they take no column).
  static bool fits(const Sheet& s, const long* extra);

  LabelRows(const Sheet& s, const long* extra, std::string_view line_end);

  /// Where line i of every label lies in the row: label k's columns start at
  /// at + (k - 1) * pitch, and take width bytes (attribute strings included).
  struct LinePlace {
    char* at;
    std::size_t pitch, width;
  };
  LinePlace place(long i) {
    const RowLine& r = lines_[static_cast<std::size_t>(i - 1)];
    return {block_.data() + r.start + static_cast<std::size_t>(M_), r.pitch, r.width};
  }
  /// A text framed by an attribute's strings, which take no column and are written even
  /// when the line has no room left for the text; like the text, each is followed by
  /// LIGNE::kReadAhead bytes that may be read, or empty.
  struct Framed {
    std::string_view on, text, off;
  };
  /// Line p of the label at row position k holding the n texts text(0) .. text(n - 1)
  /// (string views, or Framed texts; no control byte in them, each followed by
  /// LIGNE::kReadAhead bytes that may be read, as a line's text or a read buffer's is, or
  /// empty): each followed by one blank, all cut at the label's right edge, attribute
  /// strings taking no column, and the rest of its columns blank. For the labels of every
  /// record: the line is made in its place by the same steps whatever its texts hold,
  /// each text copied with the bytes after it, which what comes next covers; the
  /// kReadAhead bytes after its columns, which the last copies run on into (a gap, the
  /// next label, the line end), are kept aside and put back. (Made in a scratch line and
  /// copied, the line was read back just after it was written in pieces, which stalls.)
  template <class Text>
  [[gnu::always_inline]] void fill_line(const LinePlace& p, long k, std::size_t n, Text text) {
    char* const line = p.at + static_cast<std::size_t>(k - 1) * p.pitch;
    char after[LIGNE::kReadAhead];
    std::memcpy(after, line + p.width, sizeof after);
    std::size_t used = 0, room = static_cast<std::size_t>(C_);
    const auto put = [line, &used, &room](std::string_view bytes) {
      const std::size_t m = std::min(bytes.size(), room);
      label_rows::copy_ahead(line + used, bytes.data(), m);
      used += m;
      room -= m;
    };
    for (std::size_t t = 0; t < n; ++t) {
      const auto piece = text(t);
      if constexpr (std::is_same_v<decltype(piece), const Framed>) {
        label_rows::copy_ahead(line + used, piece.on.data(), piece.on.size());
        used += piece.on.size();
        put(piece.text);
        label_rows::copy_ahead(line + used, piece.off.data(), piece.off.size());
        used += piece.off.size();
      } else {
        put(piece);
      }
      // No blank once the label is full: the byte is then covered by what comes next.
      line[used] = ' ';
      const std::size_t blank = room > 0;
      used += blank;
      room -= blank;
    }
    label_rows::blank_blocks(line + used, line + p.width);
    std::memcpy(line + p.width, after, sizeof after);
  }
  /// Makes the label at row position to what the label at position from is: the row,
  /// or the row before it, holds from's columns still.
  void copy_label(long from, long to);
  /// Blanks line i of the label at row position k.
  void blank_line(long k, long i) {
    fill_line(place(i), k, 0, [](std::size_t) { return std::string_view(); });
  }
  /// Blanks every line of the label at row position k.
  void blank_label(long k);
  /// Writes the row's lines holding its first `labels` labels, then its empty lines.
  void write(textfile::Writer& out, long labels) const;
  /// Hands each of the row's lines holding its first `labels` labels to line (a text
  /// without its line end), then its empty lines.
  template <class Line>
  void each_line(long labels, Line line) const {
    for (const RowLine& r : lines_)
      line(std::string_view(
          block_.data() + r.start,
          static_cast<std::size_t>(M_) + static_cast<std::size_t>(labels) * r.pitch));
    for (long v = 0; v < V_; ++v) line(std::string_view(""));
  }

 private:
  struct RowLine {
    std::size_t start;  // in the block
    std::size_t pitch;  // from one label to the next, attribute strings included
    std::size_t width;  // of a label's columns, attribute strings included
  };
  long C_, H_, L_, M_, N_, V_;
  std::string_view line_end_;
  std::vector<RowLine> lines_;
  std::vector<char> block_;
  std::size_t size_ = 0;  // of the row's bytes; the block holds kReadAhead more
};
