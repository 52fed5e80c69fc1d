#pragma once
// The page renderer's sink: the run's lines drawn on pages by the page module, each
// character in the cell a text printer at the job's pitch puts it in (c / cpi inch across,
// l / lpi inch down from the paper's corner, plus the offset), or, with a sheet template's
// places, in its label's cells from that label's own corner. The page strings and the
// attribute strings are printer commands: no text, nothing drawn.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/charsets/charset.h"
#include "engine/job/sheet.h"
#include "engine/run/page_abi.h"
#include "engine/run/sink.h"

/// What a job's output is drawn as.
enum class PageOutput {
  none,  ///< no pages: the text printer's bytes
  pdf,   ///< a PDF of every page: an output named *.pdf, or any output with --pdf
  png,   ///< a PNG of the first page at 150 dpi: an output named *.png
};

/// The page output that the output named name asks for in the job in force.
PageOutput page_output_of(const std::string& name);

class PageSink final : public RunSink {
 public:
  /// Starts drawing pages of kind to out, with the module's calls, for the rows of sheet
  /// s; null when the module cannot draw, with the reason in why.
  static std::unique_ptr<PageSink> open(const tavu_page_calls& calls, PageOutput kind,
                                        const Sheet& s, textfile::Writer& out, std::string& why);
  ~PageSink() override;
  PageSink(const PageSink&) = delete;
  PageSink& operator=(const PageSink&) = delete;

  void command(std::string_view) override {}
  void line(std::string_view text, bool plain) override;
  void row(const LabelRows& rows, long labels) override;
  void page_end() override;
  /// Ends the last page and the output: 0, or the errno of what failed.
  int finish();
  /// Characters that no installed font could draw (drawn as boxes), once finished.
  long missing() const { return missing_; }

 private:
  PageSink(const tavu_page_calls& calls, const Sheet& s);
  static int take_bytes(void* self, const unsigned char* bytes, size_t length);
  /// Where the character in column col of the page's current line goes: false when it
  /// goes nowhere (outside every label of a sheet template).
  bool place(long col, tavu_page_char& c) const;

  const tavu_page_calls& calls_;
  void* page_ = nullptr;
  textfile::Writer* out_ = nullptr;  // none once the pages are given up
  Sheet s_;
  double cell_pt_, pitch_pt_, offset_x_pt_, offset_y_pt_;
  long line_ = 0;            // lines of the current page so far
  long lines_per_page_ = 0;  // when the sheet does not end its pages (0 rows a page)
  bool decoded_by_columns_;  // the line is in characters (an encoded job), not in bytes
  std::unique_ptr<Charset> cp437_;
  std::vector<tavu_page_char> chars_;  // the line being drawn, its blanks left out
  long missing_ = 0;
};
