#include "engine/job/long_options.h"

#include <cerrno>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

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

// The options of the whole program rather than of its job, listed first by --help.
constexpr LongOption kProgramOptions[] = {
    {"help", nullptr, "affiche cette aide et s'arrete", take_help, nullptr},
    {"version", nullptr, "affiche le nom et la version du programme et s'arrete", take_version,
     nullptr},
    {"codage", "DONNEES[:IMPR]", "codage des donnees, de l'imprimante : utf8, cp850...",
     take_codage, nullptr},
};

std::vector<LongOption> every_long_option() {
  std::vector<LongOption> all(std::begin(kProgramOptions), std::end(kProgramOptions));
  for (const JobOption& o : job_option_table())
    all.push_back({o.key, shown_value(o), o.help, nullptr, &o});
  return all;
}

LongWord taken_if(bool taken) {
  return taken ? LongWord::taken : LongWord::refused;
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
    if (value.has_value() != (o.value != nullptr)) return LongWord::refused;
    return taken_if(o.take(value.value_or("")));
  }
  return LongWord::other;
}

void print_long_options(std::FILE* out) {
  for (const LongOption& o : long_options()) {
    std::string left = std::string("--") + o.name;
    if (o.value) left += std::string("=") + o.value;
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
