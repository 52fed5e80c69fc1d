#include "engine/job/options.h"

#include <algorithm>
#include <bitset>
#include <iterator>

#include "engine/job/job.h"

JobOptions job_options;

namespace {

// One row per option, in the order the settings file and --help list them; a new option
// needs a member of JobOptions and a row here, and nothing else.
constexpr JobOption kOptions[] = {
    {"debut", "commence a la position N de la premiere page", CountOption{&JobOptions::debut, "N"}},
    {"copies", "imprime K fois de suite chaque etiquette", CountOption{&JobOptions::copies, "K"}},
    {"compacter", "omet les lignes dont tous les champs sont vides",
     FlagOption{&JobOptions::compacter}},
    {"csv", "lit les champs entre guillemets (exports de tableur)", FlagOption{&JobOptions::csv}},
    {"entete", "1er enregistrement : noms des champs, non imprime",
     FlagOption{&JobOptions::entete}},
};
constexpr std::size_t kCount = std::size(kOptions);

// The options named on the command line, one bit per row of the table.
std::bitset<kCount> from_command_line;

// What every option is until a job names it.
constexpr JobOptions kDefaults{};

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A number: decimal digits only, from 1 to the largest a count takes.
bool read_value(std::string_view text, long& out) {
  if (text.empty() || text.size() > 5) return false;
  long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < 1 || v > CountOption::largest) return false;
  out = v;
  return true;
}

// On or off: 1 or 0.
bool read_value(std::string_view text, bool& out) {
  if (text != "0" && text != "1") return false;
  out = text == "1";
  return true;
}

std::string value_text(long value) {
  return std::to_string(value);
}

std::string value_text(bool value) {
  return value ? "1" : "0";
}

// The text a long option gives its option: a number's is the one after "=", and an on/off
// option named alone is switched on. None when the word has a value it takes none of, or
// lacks the one it needs.
std::optional<std::string_view> command_line_text(const CountOption&,
                                                  std::optional<std::string_view> value) {
  return value;
}

std::optional<std::string_view> command_line_text(const FlagOption&,
                                                  std::optional<std::string_view> value) {
  if (value) return std::nullopt;
  return "1";
}

// Reads text into the option's member of into; what a refusal says is wanted when the
// text is no value of the option's kind, null when it is one.
const char* read_into(const JobOption& option, std::string_view text, JobOptions& into) {
  return std::visit(
      [&](const auto& kind) { return read_value(text, into.*kind.member) ? nullptr : kind.wanted; },
      option.value);
}

std::string refused(std::string_view key, std::string_view value, const char* wanted) {
  return "Option " + std::string(key) + " refusee : " + std::string(value) + " (" + wanted +
         " attendu)";
}

}  // namespace

std::span<const JobOption> job_option_table() {
  return kOptions;
}

const JobOption* find_job_option(std::string_view key) {
  for (const JobOption& o : kOptions)
    if (key == o.key) return &o;
  return nullptr;
}

const char* shown_value(const JobOption& option) {
  if (const auto* count = std::get_if<CountOption>(&option.value)) return count->shown;
  return nullptr;
}

void reset_job_options() {
  job_options = kDefaults;
  from_command_line.reset();
}

bool plain_layout() {
  return job_options.debut == 1 && job_options.copies == 1 && !job_options.compacter;
}

std::string set_job_option(std::string_view key, std::string_view value, OptionSource from) {
  const JobOption* option = find_job_option(key);
  if (!option) return "Option inconnue : " + std::string(key);
  const std::size_t k = static_cast<std::size_t>(option - kOptions);
  // Named once on the command line, an option keeps that value: the settings file's is
  // passed over, and a later word of the command line only checked, since the leftmost
  // of a command line's options counts.
  const bool kept = from_command_line[k];
  if (kept && from == OptionSource::settings) return {};
  JobOptions read = job_options;
  if (const char* wanted = read_into(*option, trimmed(value), read))
    return refused(key, value, wanted);
  if (kept) return {};
  job_options = read;
  if (from == OptionSource::command_line) from_command_line[k] = true;
  return {};
}

bool take_job_option(const JobOption& option, std::optional<std::string_view> value) {
  const std::optional<std::string_view> text =
      std::visit([&](const auto& kind) { return command_line_text(kind, value); }, option.value);
  return text && set_job_option(option.key, *text, OptionSource::command_line).empty();
}

std::string option_settings_lines() {
  std::string lines;
  for (const JobOption& o : kOptions)
    std::visit(
        [&](const auto& kind) {
          const auto v = job_options.*kind.member;
          if (v != kDefaults.*kind.member) lines += std::string(o.key) + "=" + value_text(v) + "\n";
        },
        o.value);
  return lines;
}
