#pragma once
// What reading a run's delimited records could not keep as the data has it, for the user
// of a batch run, who sees no label before it is printed. Each case is counted where the
// reader already finds it on its rarer ways, so that a record that drops nothing costs
// nothing more.

/// The counts of one run; a run's first read starts them again from zero.
struct ReadingReport {
  /// Lines longer than a record (plain reading), each read as two records or more.
  long lines_split = 0;
  /// Records with text in a field past the stores, which no label can show: a field
  /// that is empty (the one after a record's closing delimiter) drops nothing.
  long fields_past_stores = 0;

  /// The same counts, kind for kind.
  bool operator==(const ReadingReport&) const = default;
};
