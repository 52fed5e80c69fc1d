#pragma once
// What a presentation line names: field numbers joined by "+" ("3+4"), and, when the data
// file begins with a header record, the names of its fields ("Prenom+Nom").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Calls entry(text) for each entry of a presentation line, the texts between the "+":
/// runs of "+" count as one, and a "+" at the start or the end adds nothing.
template <class F>
void for_each_entry(std::string_view line, F entry) {
  for (std::size_t at = 0; at < line.size();) {
    std::size_t plus = line.find('+', at);
    if (plus == std::string_view::npos) plus = line.size();
    if (plus > at) entry(line.substr(at, plus - at));
    at = plus + 1;
  }
}

/// With the header option on and a data file open, reads its first record as the header
/// (from the file's start, as the run reads it) and keeps its field names as the data
/// writes them, whatever the printer takes; false, with no names kept, otherwise or when
/// the file holds no record.
bool load_header();
/// The latest load_header kept the header's names.
bool header_kept();
/// The latest load_header found the data file unreadable: a read of it failed.
bool header_unreadable();
/// Forgets the header; reset_state calls it.
void reset_header();

/// The fields of the data file's first record (the one after the header, with the header
/// option on), read from the file's start as the run reads it, in the screen's characters:
/// one text per field the record has, at most the edition's stores. Empty when the file
/// holds no such record or cannot be read.
std::vector<std::string> first_record_fields();
/// What the list of the data's fields shows, by field number from 1, in the screen's
/// characters: the names of the header the latest load_header kept, or else the fields of
/// the first record.
std::vector<std::string> field_list();

/// The field an entry (in the data's encoding) names: with a header kept, the field whose
/// name it is (letter case and surrounding blanks aside: PRÉNOM is Prénom), even one that
/// begins with digits ("1er contact"); otherwise a number read as atol reads it, and 0
/// for a name in no header. An entry that starts with a number and is no header name is a
/// number.
int16_t entry_field(std::string_view entry);

/// The first entry of line (in the data's encoding) that names no field of the header
/// kept, blanks trimmed; none when every entry is a header name or a number, or when no
/// header is kept.
std::optional<std::string> unknown_entry(std::string_view line);

/// The characters that an entry typed at the Presentation step for a line of field numbers
/// may hold, on a label line that shows `shown` of them: a spreadsheet export's names are
/// longer than a label is wide, so its entries take as many as the screens' entry buffer of
/// 80 characters holds, 79 (scrolling in their line); any other job's, `shown`.
int field_entry_length(int shown);

/// The refusal of a name that is in no header.
std::string unknown_name_message(std::string_view name);

/// Why the job's options cannot be printed on a sheet of N labels across and R rows per
/// page with L lines per label; empty when they can. With a header, the header is read
/// from the data file and every name of the presentation must be in it.
std::string options_refusal(long N, long R, long L);
