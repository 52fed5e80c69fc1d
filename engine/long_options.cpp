#include "engine/long_options.h"

#include <string>

#include "engine/encoding.h"
#include "engine/options.h"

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

// One row per option; a new option needs a row here and nothing else in the parsers.
constexpr LongOption kOptions[] = {
    {"help", nullptr, "affiche cette aide et s'arrete", take_help},
    {"version", nullptr, "affiche le nom et la version du programme et s'arrete", take_version},
    {"codage", "DONNEES[:IMPR]", "codage des donnees, de l'imprimante : utf8, cp850...",
     take_codage},
    // The job's options, each also a key of the settings file's [execution].
    {"debut", "N", "commence a la position N de la premiere page",
     [](std::string_view v) { return take_job_option("debut", v); }},
    {"copies", "K", "imprime K fois de suite chaque etiquette",
     [](std::string_view v) { return take_job_option("copies", v); }},
    {"compacter", nullptr, "omet les lignes dont tous les champs sont vides",
     [](std::string_view v) { return take_job_option("compacter", v); }},
    {"csv", nullptr, "lit les champs entre guillemets (exports de tableur)",
     [](std::string_view v) { return take_job_option("csv", v); }},
    {"entete", nullptr, "1er enregistrement : noms des champs, non imprime",
     [](std::string_view v) { return take_job_option("entete", v); }},
};

}  // namespace

std::span<const LongOption> long_options() {
  return kOptions;
}

LongWord take_long_option(std::string_view word) {
  if (!word.starts_with("--")) return LongWord::other;
  word.remove_prefix(2);
  std::size_t eq = word.find('=');
  std::string_view name = word.substr(0, eq);
  for (const LongOption& o : kOptions) {
    if (name != o.name) continue;
    bool has_value = eq != std::string_view::npos;
    if (has_value != (o.value != nullptr)) return LongWord::refused;
    return o.take(has_value ? word.substr(eq + 1) : std::string_view{}) ? LongWord::taken
                                                                        : LongWord::refused;
  }
  return LongWord::other;
}

void print_long_options(std::FILE* out) {
  for (const LongOption& o : kOptions) {
    std::string left = std::string("--") + o.name;
    if (o.value) left += std::string("=") + o.value;
    std::fprintf(out, "  %-20s %s\n", left.c_str(), o.help);
  }
}
