#pragma once
// What the printing run hands its output: the lines of its rows, the ends of its pages,
// and the printer's commands (the page strings), each as it is made. A text printer's
// sink writes them all as bytes (PrinterBytes); the page renderer's (page_sink.h) draws
// the lines on pages and leaves the commands, which are no text, undrawn.
#include <string_view>

#include "engine/files/textfile.h"
#include "engine/run/label_rows.h"

class RunSink {
 public:
  virtual ~RunSink() = default;
  /// A printer command: bytes as they are, up to what the printer makes of them.
  virtual void command(std::string_view bytes) = 0;
  /// One printed line, without its line end; plain when it holds no line feed.
  virtual void line(std::string_view text, bool plain) = 0;
  /// The row of labels laid out by columns, its first `labels` labels, then its empty lines.
  virtual void row(const LabelRows& rows, long labels) = 0;
  /// The run's page ends here (before the strings that close it).
  virtual void page_end() = 0;
};

/// The text printer's sink: every line and command as bytes, to the output.
class PrinterBytes final : public RunSink {
 public:
  explicit PrinterBytes(textfile::Writer& out) : out_(out) {}
  void command(std::string_view bytes) override { out_.write(bytes); }
  void line(std::string_view text, bool plain) override {
    if (plain)
      out_.write_plain_line(text);
    else
      out_.write_line(text);
  }
  void row(const LabelRows& rows, long labels) override { rows.write(out_, labels); }
  void page_end() override {}

 private:
  textfile::Writer& out_;
};

/// The sink of the run going on; null between runs.
extern RunSink* run_sink;
