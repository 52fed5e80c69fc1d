#pragma once
// How a record that came the fast way lies where it was read, so that a run may place its
// fields from there rather than from the stores.
#include <cstddef>
#include <cstdint>
#include <string_view>

/// A record whose line holds no control byte but its delimiters, as read: field k
/// (from 1) is text[ends[k - 2] + 1 .. ends[k - 1]) (from 0 for the first field), for the
/// count fields it has; the stores after them are empty. A spreadsheet record with no
/// control byte whose fields lie whole in it (cut_csv_record) has starts: field k is
/// text[starts[k - 1] .. ends[k - 1]).
struct RecordCuts {
  const char* text;
  const uint16_t* ends;
  std::size_t count;
  const uint16_t* starts = nullptr;
};

/// A fixed-length record's first fields as they lie in the read buffer, the bytes their
/// stores hold (with no control byte): field k (1 to count) is text[ends[k - 1] .. ends[k]).
struct FixedFields {
  const char* text = nullptr;
  const std::size_t* ends = nullptr;
  std::size_t count = 0;
  std::string_view field(std::size_t k) const {
    return {text + ends[k - 1], ends[k] - ends[k - 1]};
  }
};
