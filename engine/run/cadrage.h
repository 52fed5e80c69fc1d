#pragma once
// Alignment pages: before the labels, every label position printed as a solid block of
// asterisks, laid out exactly as the labels will be, so that the stock can be lined up.

class RunSink;

/// Hands one row of alignment labels of the job's format to out, then the empty lines
/// that follow a row; leaves the row buffers holding that row.
void cadrage(RunSink& out);
