#pragma once
// The characters that a job's encodings could not keep as written (engine/encoding.h) are
// counted as the labels print them: a field that no label shows and the header record do
// not count, and every copy of a label does. Reading a record notes its replaced
// characters: by store for a field converted alone, or where they stand in the record,
// whose fields then tell which store holds each; a record whose every field with text the
// labels print once counts them whole, with no looking where they are (most jobs print
// their records so). Most records replace nothing: then none of this costs more than a
// flag looked at.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace replacements_detail {
extern bool line_marked;    ///< the line read last has replaced characters not yet placed
extern bool record_marked;  ///< the record read has replaced characters placed in it
extern bool counted;        ///< the record read holds replaced characters, counted
extern uint64_t printed_once;
void forget_record();
void place_line(std::size_t at, std::size_t limit);
}  // namespace replacements_detail

/// The run: the fields (bit k for field k) that each label names exactly once.
void set_fields_printed_once(uint64_t fields);
/// True when field k is one of them.
inline bool printed_once(int k) {
  return k >= 0 && k < 64 && (replacements_detail::printed_once >> k & 1);
}

/// A record is about to be read: the replaced characters of the one before are forgotten.
inline void start_record_replacements() {
  if (replacements_detail::record_marked || replacements_detail::counted ||
      replacements_detail::line_marked)
    replacements_detail::forget_record();
}
/// The replaced characters of the line just read: positions in the text it was read into.
void note_line_replacements(const uint16_t* at, std::size_t count);
/// The line just read now stands at position at of the record, which holds limit bytes
/// at most: its replaced characters are the record's.
inline void place_line_replacements(std::size_t at, std::size_t limit) {
  if (replacements_detail::line_marked) replacements_detail::place_line(at, limit);
}
/// True when the record read holds replaced characters whose stores are still to be told.
inline bool record_replacements_placed() {
  return replacements_detail::record_marked;
}
/// Store k takes the record's bytes from to to: the replaced characters among them are its.
void count_store_replacements(int k, std::size_t from, std::size_t to);
/// Store k holds n replaced characters (a field converted alone: fixed records, screen texts).
void note_store_replacements(int k, long n);
/// The record's n replaced characters all lie in fields printed once on each label: each
/// label of the record prints them all.
void note_whole_record_replacements(long n);

/// True when the record read (or the screen texts) holds replaced characters by store.
inline bool record_replaced() {
  return replacements_detail::counted;
}
/// The replaced characters of a label that names the fields named (each as often as it
/// names it) of the record read.
long replaced_on_label(const std::vector<int16_t>& named);

/// A run starts: nothing read or printed has been replaced.
void start_replacement_count();
/// The run printed n more replaced characters.
void add_printed_replacements(long n);
/// The replaced characters the latest run printed.
long printed_replacements();
