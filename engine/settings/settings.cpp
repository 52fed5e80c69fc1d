#include "engine/settings/settings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/charsets/encoding.h"
#include "engine/core/edition.h"
#include "engine/core/number.h"
#include "engine/files/textfile.h"
#include "engine/job/control.h"
#include "engine/job/formats.h"
#include "engine/job/job.h"
#include "engine/job/long_options.h"
#include "engine/job/options.h"
#include "engine/job/sheet.h"
#include "engine/records/input.h"
#include "engine/run/output.h"
#include "engine/settings/impression_keys.h"
#include "engine/settings/job_keys.h"
#include "engine/sheets/sheet_job.h"

std::string nom_zone;

namespace {

// The old program read the file with a 100-byte buffer: a longer line comes in pieces,
// each of which counts as a line of its own.
constexpr std::size_t kLinePiece = 99;

// Reads the next line (or piece) into nom_zone without its line end. A carriage return
// before the line feed comes from an editor of another system and is no part of the text.
bool next_line(textfile::Reader& in, std::size_t longest) {
  if (!in.read_line(nom_zone, longest)) return false;
  if (!nom_zone.empty() && nom_zone.back() == '\n') nom_zone.pop_back();
  while (!nom_zone.empty() && nom_zone.back() == '\r') nom_zone.pop_back();
  return true;
}

// "[name]" names a section; a line with no "]" names none.
bool opens_section(std::string_view line, std::string_view section) {
  if (line.empty() || line[0] != '[') return false;
  std::size_t close = line.find(']', 1);
  return close != std::string_view::npos && line.substr(1, close - 1) == section;
}

// The value of line when its key begins with parametre; matched is false when the key
// does not.
std::optional<std::string> match_key(std::string_view line, std::string_view parametre,
                                     bool& matched) {
  matched = false;
  const std::optional<KeyLine> k = key_line(line);
  if (!k || !k->key.starts_with(parametre)) return std::nullopt;
  matched = true;
  if (!k->value || k->value->empty()) return std::nullopt;
  return std::string(*k->value);
}

// The file the job is loaded from: -l's, or --ouvrir's.
std::string source;

// One lookup whose failure to open ends the batch run: false after the report.
bool lookup(std::string_view section, std::string_view key, std::string& out) {
  Lookup found = read_inifile(source, section, key);
  if (!found.opened()) {
    report_error("Erreur ouverture fichier BATCH", found.error);
    return false;
  }
  out = found.value.value_or("");
  return true;
}

// A job saved for a label sheet names the sheet, and --modele names one for this run: the
// format is derived again from its template, at the job's pitch. False when the lookup
// failed or the sheet was refused (reported); sheet tells whether one was named.
bool load_modele(bool& sheet) {
  std::string named;
  if (modele_option) {
    named = *modele_option;
  } else if (!lookup("format", "modele", named)) {
    return false;
  }
  sheet = !named.empty();
  if (!sheet) return true;
  const std::string why = use_template(named);
  if (!why.empty()) report_failure((edition().windowed ? "tavu: " : "tavuunx: ") + why);
  return why.empty();
}

// The [format] line that names the job's sheet, when its format is one's.
std::string modele_line() {
  return FORMAT == 0 && !modele.empty() ? "modele=" + modele + "\n" : "";
}

bool load_format() {
  bool sheet = false;
  if (!load_modele(sheet)) return false;
  if (sheet) return true;
  std::string name, number, before, after;
  if (!lookup("format", "libelle", name)) return false;
  libelle[0] = name.substr(0, LIBELLE_MAX);
  for (const FormatColumn& column : format_columns) {
    if (!lookup("format", column.key, number)) return false;
    column.values[0] = read_int16(number);
  }
  if (!lookup("format", "init_debut_page", before) || !lookup("format", "init_fin_page", after))
    return false;
  set_page_strings(0, before, after);
  FORMAT = 0;
  return true;
}

// The job's encoding, unless the command line named one for this run.
bool load_codage() {
  if (codage_option) return true;
  std::string named, why;
  if (!lookup("execution", "codage", named)) return false;
  if (set_codage(named, why)) return true;
  std::fprintf(stderr, "%s\n", why.c_str());
  return false;
}

std::string line_key(int i) {
  char key[16];
  std::snprintf(key, sizeof key, "ligne%02d", i);
  return key;
}

// The presentation: the typed texts of a screen job, the field numbers (or the header's
// names) of a file job, both as the job holds them, in the data's encoding: what -e saved.
bool load_presentation(bool screen) {
  std::string text;
  for (int i = 1; i <= label_lines(maxligeti[0]); ++i) {
    if (!lookup("presentation", line_key(i), text)) return false;
    if (screen) {
      champ[i].assign(text);
      place[i].assign(std::to_string(i));
    } else {
      place[i].assign(text);
    }
  }
  return true;
}

// The delimiter of a delimiteur= value, written as the control strings are ("\009" is a
// tab; a plain character stands for itself, as it always did): its first byte, the one
// that separates the fields.
std::string read_delimiter(std::string_view value) {
  return char_to_spec(value).value_or("").substr(0, 1);
}

// The job's options from section execution; a value that no option can have ends the
// batch run with its refusal.
bool load_options() {
  std::string value;
  for (const JobOption& o : job_option_table()) {
    if (!lookup("execution", o.key, value)) return false;
    if (value.empty()) continue;
    const std::string why = set_job_option(o.key, value, OptionSource::settings);
    if (!why.empty()) {
      std::fprintf(stderr, "%s\n", why.c_str());
      return false;
    }
  }
  return true;
}

// The number of labels saved. A screen job's is replayed as the count of labels to print,
// each of which the copies repeat: it is the count asked for, not the count printed.
long saved_count(long imprimees) {
  return ALECRAN && job_options.copies > 1 ? imprimees / job_options.copies : imprimees;
}

}  // namespace

void report_error(const char* text, int err) {
  report_reason(text, std::strerror(err));
}

void report_reason(const char* text, const std::string& reason) {
  std::fprintf(stderr, "%s: %s\n", text, reason.c_str());
}

void report_failure(std::string_view text) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

std::optional<KeyLine> key_line(std::string_view line) {
  // Leading "=" are skipped before the key, and the key ends at the next "=".
  std::size_t start = line.find_first_not_of('=');
  if (start == std::string_view::npos) return std::nullopt;
  line.remove_prefix(start);
  KeyLine k;
  std::size_t eq = line.find('=');
  k.key = line.substr(0, eq);
  if (eq != std::string_view::npos) k.value = line.substr(eq + 1);
  return k;
}

int walk_section(const std::string& fileini, std::string_view section,
                 const std::function<bool(std::string_view line)>& take, std::size_t longest) {
  auto in = textfile::Reader::open(fileini, textfile::Mode::text);
  if (!in) return errno ? errno : EIO;
  bool in_section = false;
  while (next_line(*in, longest)) {
    if (!in_section) {
      in_section = opens_section(nom_zone, section);
      continue;
    }
    if (!nom_zone.empty() && nom_zone[0] == '[') break;  // only the first such section
    if (take(nom_zone)) return 0;
  }
  // A read that failed is no end of the file: the key may stand further on, and taking
  // it as missing would run a different job.
  return in->failed() ? (errno ? errno : EIO) : 0;
}

Lookup read_inifile(const std::string& fileini, std::string_view section,
                    std::string_view parametre) {
  Lookup found;
  found.error = walk_section(
      fileini, section,
      [&](std::string_view line) {
        bool matched;
        found.value = match_key(line, parametre, matched);
        return matched;
      },
      kLinePiece);
  if (found.error) found.value.reset();
  return found;
}

bool settings_lookup(std::string_view section, std::string_view key, std::string& out) {
  return lookup(section, key, out);
}

const std::string& settings_source() {
  return source;
}

Loaded load_settings() {
  return load_job(*inifile, true);
}

Loaded load_job(const std::string& file, bool batch) {
  source = file;
  // The pitch first: a sheet's format is derived at it.
  if (!load_impression_keys() || !load_format() || !load_codage()) return Loaded::failed;
  std::string donnees;
  if (!lookup("fichiers", "donnees", donnees) || !lookup("fichiers", "etiquettes", outputfile))
    return Loaded::failed;
  // -i and -o name the files of this run; -e then saves them.
  if (batch && input_override) donnees = *input_override;
  if (batch && output_override) outputfile = *output_override;
  // Labels sent down a pipe get nothing else: the messages go to standard error instead.
  if (batch && standard_output_name(outputfile) && !keep_standard_output_for_labels()) {
    report_error("Erreur sortie ...:", errno);
    return Loaded::failed;
  }
  if (!load_layout_keys()) return Loaded::failed;
  InputKind kind = open_input(donnees, formatfile);
  switch (kind) {
    case InputKind::not_opened:
      report_reason("Pas de fichier input ", input_failure_reason(errno));
      return Loaded::failed;
    case InputKind::too_wide:
      report_failure(kLayoutTooWide);
      return Loaded::failed;
    case InputKind::empty_layout:
      // Taken as delimited, the job would print none of the records it was saved for.
      report_failure("Fichier format vide");
      return Loaded::failed;
    case InputKind::delimited: {
      std::string d;
      if (!lookup("fichiers", "delimiteur", d)) return Loaded::failed;
      // One named on the command line is the delimiter of this run.
      if (!delimiteur_option) delimiteur = read_delimiter(d);
      break;
    }
    case InputKind::fixed:
    case InputKind::screen:
      break;
  }
  // The options come before the attributes: a spreadsheet export has attributes for more
  // fields than the edition's other data.
  if (!load_presentation(kind == InputKind::screen) || !load_options() || !load_attribute_keys())
    return Loaded::failed;
  FORMATS = FICHIER = PRESENTATION = 1;
  return Loaded::ready;
}

bool write_settings(long imprimees) {
  auto out = textfile::Replacement::begin(*writefile);
  if (!out) return false;
  const int f = FORMAT;
  std::string text = "[format]\nlibelle=" + libelle[f] + "\n";
  for (const FormatColumn& column : format_columns)
    text += std::string(column.key) + "=" + std::to_string(column.values[f]) + "\n";
  text += "init_debut_page=" + avtpagimp[f] + "\ninit_fin_page=" + aprpagimp[f] + "\n";
  text += modele_line();
  text += "\n[fichiers]\ndonnees=" + inputfile +
          "\ndelimiteur=" + spec_to_char(delimiteur.value_or("")) + "\netiquettes=" + outputfile +
          "\n";
  text += layout_lines();
  text += "\n[presentation]\n";
  for (int i = 1; i <= label_lines(maxligeti[f]); ++i)
    text += line_key(i) + "=" + std::string(ALECRAN ? champ[i].view() : place[i].view()) + "\n";
  text += attribute_lines();
  text += "\n[execution]\nnombre=" + std::to_string(saved_count(imprimees)) + "\n";
  if (!codage.empty()) text += "codage=" + codage + "\n";
  text += option_settings_lines();
  text += impression_section();
  return out->write(text) && out->commit();
}

bool save_settings(long imprimees) {
  if (!writefile) return true;
  if (write_settings(imprimees)) return true;
  report_error("Erreur ecriture fichier BATCH", errno ? errno : EIO);
  return false;
}
