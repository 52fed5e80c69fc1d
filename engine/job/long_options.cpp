#include "engine/job/long_options.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/edit_distance.h"
#include "engine/job/control.h"
#include "engine/job/job.h"

namespace {

bool take_help(std::string_view) {
  asked_help = true;
  return true;
}

bool take_version(std::string_view) {
  asked_version = true;
  return true;
}

// The first one given holds, as the leftmost of tavuunx's own options does; the program
// checks the names once the command line is read, so that a refusal says what is wrong.
bool take_codage(std::string_view value) {
  if (!codage_option) codage_option = std::string(value);
  return true;
}

// A delimiter is one byte, written as the control strings are ("\009" a tab, awkward to
// type on a shell's line). The first one given holds, a later one is only checked. It is
// the job's delimiter from the start: a settings file's yields to it, and so does an empty
// entry at the Files step.
bool take_delimiteur(std::string_view value) {
  const std::optional<std::string> bytes = char_to_spec(value);
  if (!bytes || bytes->size() != 1) return false;
  if (!delimiteur_option) delimiteur = delimiteur_option = *bytes;
  return true;
}

// The first one given holds, as for the other options of the program.
bool take_ouvrir(std::string_view value) {
  if (value.empty()) return false;
  if (!ouvrir_option) ouvrir_option = std::string(value);
  return true;
}

// The first sheet named holds, as the other options' first value does.
bool take_modele(std::string_view value) {
  if (value.empty()) return false;
  if (!modele_option) modele_option = std::string(value);
  return true;
}

bool take_modeles(std::string_view value) {
  if (!modeles_asked) modeles_asked = std::string(value);
  return true;
}

bool take_ajouter_format(std::string_view) {
  ajouter_format = true;
  return true;
}

// The options of the whole program rather than of its job, listed first by --help.
constexpr LongOption kProgramOptions[] = {
    {"help", nullptr, "affiche cette aide et s'arrete", take_help, nullptr, nullptr, false},
    {"version", nullptr, "affiche le nom et la version du programme et s'arrete", take_version,
     nullptr, nullptr, false},
    {"codage", "DONNEES[:IMPR]", "codage des donnees, de l'imprimante : utf8, cp850...",
     take_codage, nullptr, nullptr, false},
    {"delimiteur", "X", "delimiteur des champs (\\009 pour une tabulation)", take_delimiteur,
     nullptr, nullptr, false},
    {"ouvrir", "TRAVAIL.INI", "ouvre aux menus le travail enregistre par -e", take_ouvrir, nullptr,
     nullptr, false},
    {"modele", "\"MARQUE REF\"", "le format d'une planche du commerce (Avery L7160...)",
     take_modele, nullptr, nullptr, false},
    {"modeles", "[TEXTE]", "liste les planches dont la marque, la ref. ou le nom a TEXTE",
     take_modeles, nullptr, nullptr, true},
    {"ajouter-format", nullptr, "avec --modele : ajoute son format a formats.txt",
     take_ajouter_format, nullptr, nullptr, false},
};

std::vector<LongOption> every_long_option() {
  std::vector<LongOption> all(std::begin(kProgramOptions), std::end(kProgramOptions));
  for (const JobOption& o : job_option_table())
    all.push_back({o.key, shown_value(o), o.help, nullptr, &o, nullptr, false});
  for (const PageOption& o : page_option_table())
    all.push_back({o.key, o.value, o.help, nullptr, nullptr, &o, false});
  return all;
}

LongWord taken_if(bool taken) {
  return taken ? LongWord::taken : LongWord::refused;
}

// True when text begins with start, letter case aside.
bool begins_with(std::string_view text, std::string_view start) {
  if (start.size() > text.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i)
    if (folded(text[i]) != folded(start[i])) return false;
  return true;
}

// The name of a long option word, without its "--" and its "=value".
std::string_view option_name(std::string_view word) {
  if (word.starts_with("--")) word.remove_prefix(2);
  return word.substr(0, word.find('='));
}

// What a page's long option wants instead of the value of word; null for any other word.
const char* page_wanted(std::string_view word) {
  const PageOption* page = find_page_option(option_name(word));
  if (!page) return nullptr;
  const std::size_t eq = word.find('=');
  std::optional<std::string_view> value;
  if (eq != std::string_view::npos) value = word.substr(eq + 1);
  return page_value_wanted(*page, value);
}

}  // namespace

std::span<const LongOption> long_options() {
  static const std::vector<LongOption> all = every_long_option();
  return all;
}

LongWord take_long_option(std::string_view word) {
  if (!word.starts_with("--")) return LongWord::other;
  word.remove_prefix(2);
  const std::size_t eq = word.find('=');
  std::optional<std::string_view> value;
  if (eq != std::string_view::npos) value = word.substr(eq + 1);
  for (const LongOption& o : long_options()) {
    if (word.substr(0, eq) != o.name) continue;
    if (o.job) return taken_if(take_job_option(*o.job, value));
    if (o.page) return taken_if(take_page_option(*o.page, value).empty());
    if (value.has_value() != (o.value != nullptr) && !o.value_optional) return LongWord::refused;
    return taken_if(o.take(value.value_or("")));
  }
  return LongWord::unknown;
}

const LongOption* nearest_long_option(std::string_view word) {
  const std::string_view name = option_name(word);
  if (name.empty()) return nullptr;
  constexpr std::size_t kNear = 2, kFar = 1000;
  const LongOption* nearest = nullptr;
  std::size_t best = 0;
  for (const LongOption& o : long_options()) {
    // A name the word begins is nearer than any other: "--d" means --debut rather than
    // --pdf, one letter from it though they are.
    const bool begun = begins_with(o.name, name);
    const std::size_t d = edit_distance(name, o.name) + (begun ? 0 : kFar);
    if (!begun && d > kFar + kNear && !begins_with(name, o.name)) continue;
    if (!nearest || d < best) {
      nearest = &o;
      best = d;
    }
  }
  return nearest;
}

std::string refusal_line(std::string_view program, std::string_view word, LongWord why) {
  const std::string p(program), w(word);
  if (why == LongWord::refused)
    if (const char* wanted = page_wanted(word))
      return p + ": option refusee : " + w + " (attendu : " + wanted + ")\n";
  if (why != LongWord::unknown) return p + ": option refusee : " + w + " (voir " + p + " --help)\n";
  if (const LongOption* meant = nearest_long_option(word))
    return p + ": option inconnue : " + w + " (voulez-vous dire --" + meant->name + " ?)\n";
  return p + ": option inconnue : " + w + " (voir " + p + " --help)\n";
}

std::string modeles_text(int argc, char** argv) {
  if (modeles_asked && !modeles_asked->empty()) return *modeles_asked;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string_view(argv[i]) == "--modeles" && argv[i + 1][0] != '-') return argv[i + 1];
  return {};
}

std::string typed_delimiter(std::string_view typed) {
  if (typed.empty() && delimiteur_option) return *delimiteur_option;
  return std::string(typed);
}

void print_long_options(std::FILE* out) {
  for (const LongOption& o : long_options()) {
    std::string left = std::string("--") + o.name;
    if (o.value) left += std::string(o.value_optional ? " " : "=") + o.value;
    std::fprintf(out, "  %-20s %s\n", left.c_str(), o.help);
  }
}

int finish_answer(const char* program) {
  // A write that fails does so at the latest when the buffer is flushed, and the error
  // flag keeps the failure of an earlier one: the exit status must not say all was said.
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  const int err = errno ? errno : EIO;
  std::fprintf(stderr, "%s: erreur d'ecriture : %s\n", program, std::strerror(err));
  return 1;
}
