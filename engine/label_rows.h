#pragma once
// A row of labels laid out by columns: blanks with the line ends and the empty lines
// after the row already in place, each label written into its own columns, a full row
// sent out as one block. This holds only while no line can reach its buffer's limit, no
// margin or padding step is cut short, and no attribute string moves the columns; the
// printing run checks that with fits() and builds its lines one by one otherwise.
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/sheet.h"
#include "engine/textfile.h"

class LabelRows {
 public:
  /// Whether the rows of sheet s can be laid out by columns.
  static bool fits(const Sheet& s);

  LabelRows(const Sheet& s, std::string_view line_end);

  /// Line i (from 1) of the label at row position k (from 1): its columns blanked, and
  /// each text added in turn, followed by one blank, all cut at the label's right edge.
  class Line {
   public:
    /// Adds text (which holds no control byte); false once the line is full, when the
    /// texts after it cannot show.
    bool add(std::string_view text);

   private:
    friend class LabelRows;
    Line(char* at, long width) : at_(at), width_(width) {}
    char* at_;
    long width_;
    long used_ = 0;
  };
  Line line(long k, long i);
  /// Blanks every line of the label at row position k.
  void blank_label(long k);
  /// Writes the row's lines holding its first `labels` labels, then its empty lines.
  void write(textfile::Writer& out, long labels) const;

 private:
  long C_, H_, L_, M_, N_, V_;
  std::size_t stride_;  // one line and its line end
  std::string_view line_end_;
  std::vector<char> block_;
};
