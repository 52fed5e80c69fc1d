#include "engine/options.h"

#include <algorithm>

#include "engine/job.h"
#include "engine/presentation.h"

JobOptions job_options;

namespace {

// The options named on the command line, one bit per entry of the table.
unsigned from_command_line = 0;

constexpr long kLargest = 32767;

// Where each entry of the table keeps its value: a number or a flag.
struct Slot {
  long* number;
  bool* flag;
};

Slot slot_of(std::size_t k) {
  switch (k) {
    case 0:
      return {&job_options.debut, nullptr};
    case 1:
      return {&job_options.copies, nullptr};
    case 2:
      return {nullptr, &job_options.compacter};
    case 3:
      return {nullptr, &job_options.csv};
    default:
      return {nullptr, &job_options.entete};
  }
}

std::size_t index_of(std::string_view key) {
  for (std::size_t k = 0; k < job_option_count; ++k)
    if (key == job_option_keys[k]) return k;
  return job_option_count;
}

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Decimal digits only, from 1 to kLargest.
bool read_count(std::string_view text, long& out) {
  if (text.empty() || text.size() > 5) return false;
  long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < 1 || v > kLargest) return false;
  out = v;
  return true;
}

bool read_flag(std::string_view text, bool& out) {
  if (text != "0" && text != "1") return false;
  out = text == "1";
  return true;
}

std::string refused(std::string_view key, std::string_view value, const char* wanted) {
  return "Option " + std::string(key) + " refusee : " + std::string(value) + " (" + wanted +
         " attendu)";
}

}  // namespace

// In the order of slot_of.
const char* const job_option_keys[] = {"debut", "copies", "compacter", "csv", "entete"};
const std::size_t job_option_count = std::size(job_option_keys);

void reset_job_options() {
  job_options = JobOptions{};
  from_command_line = 0;
}

bool plain_layout() {
  return job_options.debut == 1 && job_options.copies == 1 && !job_options.compacter;
}

std::string set_job_option(std::string_view key, std::string_view value, OptionSource from) {
  const std::size_t k = index_of(key);
  if (k == job_option_count) return "Option inconnue : " + std::string(key);
  // Named once on the command line, an option keeps that value: the settings file's is
  // passed over, and a later word of the command line only checked, since the leftmost
  // of a command line's options counts.
  const bool kept = from_command_line >> k & 1;
  if (kept && from == OptionSource::settings) return {};
  const Slot slot = slot_of(k);
  const std::string_view text = trimmed(value);
  long number = 0;
  bool flag = false;
  if (slot.number && !read_count(text, number))
    return refused(key, value, "un nombre de 1 a 32767");
  if (slot.flag && !read_flag(text, flag)) return refused(key, value, "0 ou 1");
  if (kept) return {};
  if (slot.number) *slot.number = number;
  if (slot.flag) *slot.flag = flag;
  if (from == OptionSource::command_line) from_command_line |= 1u << k;
  return {};
}

bool take_job_option(std::string_view key, std::string_view value) {
  const std::size_t k = index_of(key);
  // An on/off option named alone is switched on.
  if (k < job_option_count && slot_of(k).flag) value = "1";
  return set_job_option(key, value, OptionSource::command_line).empty();
}

std::string option_settings_lines() {
  // Numbers start at 1, on/off options off.
  std::string lines;
  for (std::size_t k = 0; k < job_option_count; ++k) {
    const Slot slot = slot_of(k);
    if (slot.number && *slot.number != 1)
      lines += std::string(job_option_keys[k]) + "=" + std::to_string(*slot.number) + "\n";
    if (slot.flag && *slot.flag) lines += std::string(job_option_keys[k]) + "=1\n";
  }
  return lines;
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
  }
  return {};
}
