/*
 * Keeps the taker and moves the index on to each new buffer.
 */
#include "engine/files/line_index.h"

#include <utility>

#include "engine/files/line_taker.h"

namespace textfile {

// Defined where LineTaker is complete, which destroying the unique_ptr needs.
LineIndex::LineIndex() = default;
LineIndex::~LineIndex() = default;

void LineIndex::take_lines_with(std::unique_ptr<LineTaker> taker, bool keep) {
  // The first call counts even when it keeps nothing.
  if (taker_asked_) return;
  taker_asked_ = true;
  if (!keep || !taker) return;
  taker_scan_ = taker->scan();
  taker_ = std::move(taker);
}

void LineIndex::enter(const plain::FoundLines* found, std::size_t base,
                      const std::optional<plain::Scan>& found_for) {
  found_ = found;
  // scan_ is tested too, since two empty optionals would compare equal.
  usable_ = found_ && scan_ && found_for == scan_;
  base_ = base;
  next_found_ = next_taken_ = 0;
}

}  // namespace textfile
