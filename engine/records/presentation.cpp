#include "engine/records/presentation.h"

#include <algorithm>

#include "engine/charsets/encoding.h"
#include "engine/core/edition.h"
#include "engine/core/number.h"
#include "engine/job/job.h"
#include "engine/job/options.h"
#include "engine/records/field_stores.h"
#include "engine/records/input.h"
#include "engine/records/record_reader.h"

namespace {

// The field names of the header record, by field number from 1, as the data writes them
// (blanks around them aside) with their letter case folded: what names are compared by.
std::u32string noms[NCHAMP];
// The same names as the data writes them, blanks around them aside, for the field list;
// as many as the header has fields.
std::vector<std::string> written;
bool kept = false;
bool unreadable = false;  // the latest header read failed

bool blank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// What atol would find a number in: blanks, a sign, then at least one digit.
bool starts_with_number(std::string_view entry) {
  std::size_t i = 0;
  while (i < entry.size() && (entry[i] == ' ' || (entry[i] >= '\t' && entry[i] <= '\r'))) ++i;
  if (i < entry.size() && (entry[i] == '+' || entry[i] == '-')) ++i;
  return i < entry.size() && entry[i] >= '0' && entry[i] <= '9';
}

// The field whose header name is name (trimmed, in the data's encoding), 0 when none: the
// first one wins.
int16_t field_named(std::string_view name) {
  const std::u32string folded = folded_name(name);
  for (int k = 1; k <= field_stores(); ++k)
    if (noms[k] == folded) return static_cast<int16_t>(k);
  return 0;
}

// An entry is a name when a header is kept and it is not blank: one of the header's names,
// whatever it begins with (a spreadsheet's column may well be "1er contact"), or anything
// else that is no number. What begins with a number and names no field is that number.
bool is_name(std::string_view entry) {
  const std::string_view name = trimmed(entry);
  if (!kept || name.empty()) return false;
  return !starts_with_number(entry) || field_named(name) != 0;
}

// How many fields of the record just read the list shows: up to its last one that holds
// a text, at most the stores. An empty field before it keeps its number; the empty one
// after a record's closing delimiter ("Nom;Ville;") is no column of the data.
int fields_in_record() {
  int count = field_stores();
  while (count > 0 && champ[count].empty()) --count;
  return count;
}

// The first count stores in the screen's characters.
std::vector<std::string> stores_shown(int count) {
  std::vector<std::string> shown;
  for (int k = 1; k <= count; ++k) shown.push_back(data_to_screen(champ[k].view()));
  return shown;
}

}  // namespace

bool load_header() {
  reset_header();
  if (!job_options.entete || ALECRAN || !pinput || !pinput->rewind()) return false;
  const DataEncodingReading as_written;
  read_record(true);
  unreadable = pinput->failed();
  if (!res || unreadable) return false;
  if (!FIXED) split_record();
  for (int k = 1; k <= field_stores(); ++k) noms[k] = folded_name(trimmed(champ[k].view()));
  const int count = fields_in_record();
  for (int k = 1; k <= count; ++k) written.emplace_back(trimmed(champ[k].view()));
  kept = true;
  return true;
}

void reset_header() {
  for (auto& n : noms) n.clear();
  written.clear();
  kept = unreadable = false;
}

std::vector<std::string> first_record_fields() {
  if (ALECRAN || !pinput || !pinput->rewind()) return {};
  const DataEncodingReading as_written;
  read_record(true);
  if (res && job_options.entete) read_record(false);
  if (!res || pinput->failed()) return {};
  if (!FIXED) split_record();
  return stores_shown(fields_in_record());
}

std::vector<std::string> field_list() {
  if (!kept) return first_record_fields();
  std::vector<std::string> names;
  for (const std::string& name : written) names.push_back(data_to_screen(name));
  return names;
}

bool header_kept() {
  return kept;
}

bool header_unreadable() {
  return unreadable;
}

int16_t entry_field(std::string_view entry) {
  if (!is_name(entry)) return read_int16(entry);
  return field_named(trimmed(entry));
}

std::optional<std::string> unknown_entry(std::string_view line) {
  std::optional<std::string> unknown;
  for_each_entry(line, [&unknown](std::string_view entry) {
    if (!unknown && is_name(entry) && field_named(trimmed(entry)) == 0)
      unknown = std::string(trimmed(entry));
  });
  return unknown;
}

int field_entry_length(int shown) {
  constexpr int kEntryBuffer = 80;  // its terminating zero included
  return spreadsheet_records() ? std::max(shown, kEntryBuffer - 1) : shown;
}

std::string unknown_name_message(std::string_view name) {
  return "Champ absent de l'entete : " + std::string(name);
}

std::string options_refusal(long N, long R, long L) {
  // Rows per page of 0 (or less) make one page without end, where any position exists.
  const long per_page = std::max(N, 0L) * R;
  if (job_options.debut > 1 && R > 0 && job_options.debut > per_page)
    return "Option debut refusee : " + std::to_string(job_options.debut) + " (position de 1 a " +
           std::to_string(per_page) + " sur la page)";
  if (load_header()) {
    for (long i = 1; i <= L; ++i)
      if (auto name = unknown_entry(place[i].view())) return unknown_name_message(*name);
  } else if (const long line = job_records.refused_line()) {
    return refused_record_message(line);
  }
  return {};
}
