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

#include "engine/sheet.h"
#include "engine/textfile.h"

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

inline constexpr char kBlanks[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                     ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

inline void fill_blanks(char* to, std::size_t n) {
  if (n < 16) return copy_exact(to, kBlanks, n);
  for (std::size_t i = 0; i + 16 < n; i += 16) std::memcpy(to + i, kBlanks, 16);
  std::memcpy(to + n - 16, kBlanks, 16);
}

}  // namespace label_rows

class LabelRows {
 public:
  /// Whether the rows of sheet s can be laid out by columns, when each label adds
  /// extra[i] bytes of attribute strings to its line i (1 to s.L; they take no column).
  static bool fits(const Sheet& s, const long* extra);

  LabelRows(const Sheet& s, const long* extra, std::string_view line_end);

  /// Where line i of every label lies in the row: label k's columns start at
  /// at + (k - 1) * pitch, and written[k - 1] tells how far the label before it there
  /// wrote. It lasts as long as the rows.
  struct LinePlace {
    char* at;
    std::size_t pitch;
    std::size_t* written;
  };
  LinePlace place(long i) {
    const RowLine& r = lines_[static_cast<std::size_t>(i - 1)];
    return {block_.data() + r.start + static_cast<std::size_t>(M_), r.pitch,
            &written_[static_cast<std::size_t>((i - 1) * N_)]};
  }
  /// A text framed by an attribute's strings, which take no column and are written even
  /// when the line has no room left for the text.
  struct Framed {
    std::string_view on, text, off;
  };
  /// Line p of the label at row position k holding the n texts text(0) .. text(n - 1)
  /// (string views, or Framed texts; no control byte in them): each followed by one
  /// blank, all cut at the label's right edge, attribute strings taking no column, and
  /// the rest of its columns blank. For the labels of every record: what it counts is
  /// kept where the bytes it stores cannot reach, so that the compiler keeps it in
  /// registers.
  template <class Text>
  void fill_line(const LinePlace& p, long k, std::size_t n, Text text) {
    char* const at = p.at + static_cast<std::size_t>(k - 1) * p.pitch;
    std::size_t used = 0, room = static_cast<std::size_t>(C_);
    const auto put = [at, &used](std::string_view bytes) {
      label_rows::copy_exact(at + used, bytes.data(), bytes.size());
      used += bytes.size();
    };
    for (std::size_t t = 0; t < n; ++t) {
      const auto piece = text(t);
      if constexpr (std::is_same_v<decltype(piece), const Framed>) {
        put(piece.on);
        put(piece.text.substr(0, room));
        room -= std::min(piece.text.size(), room);
        put(piece.off);
      } else {
        const std::size_t m = std::min(piece.size(), room);
        label_rows::copy_exact(at + used, piece.data(), m);
        used += m;
        room -= m;
      }
      if (room > 0) {
        at[used++] = ' ';
        --room;
      }
    }
    std::size_t& written = p.written[k - 1];
    if (written > used) label_rows::fill_blanks(at + used, written - used);
    written = used;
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

 private:
  struct RowLine {
    std::size_t start;  // in the block
    std::size_t pitch;  // from one label to the next, attribute strings included
  };
  long C_, H_, L_, M_, N_, V_;
  std::string_view line_end_;
  std::vector<RowLine> lines_;
  std::vector<char> block_;
  std::vector<std::size_t> written_;  // per line and label
};
