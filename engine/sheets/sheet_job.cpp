/*
 * Turns a named sheet template into the job's format. use_template derives character cells at the
 * job's pitch into slot 0, keeps the exact label corners in sheet_places for page output, and
 * records the name in modele. drift_line starts again from that name to tell how far the cells
 * stray. take_sheet_options drives this from the command line, and add_derived_format puts the
 * result in the formats file. The pitch must be settled before use_template runs, because slot 0
 * keeps the cells computed from it.
 */
#include "engine/sheets/sheet_job.h"

#include "engine/core/edition.h"
#include "engine/job/formats.h"
#include "engine/job/job.h"
#include "engine/job/long_options.h"
#include "engine/job/page_setup.h"
#include "engine/job/sheet_places.h"
#include "engine/sheets/template_catalog.h"

namespace {

// A line feed moves the paper down one line from the top of a new sheet, where the
// carriage stands at the left; a form feed ends the sheet.
constexpr const char* kLineFeed = "\\010";
constexpr const char* kFormFeed = "\\012";

void fill_slot0(const SheetTemplate& t, Pitch p) {
  const DerivedFormat f = derive_format(t, p, edition().ligne_max);
  libelle[0] = derived_format_name(t, p).substr(0, LIBELLE_MAX);
  etilar[0] = static_cast<int16_t>(f.across);
  maxcareti[0] = static_cast<int16_t>(f.chars);
  maxligeti[0] = static_cast<int16_t>(f.lines);
  marge[0] = static_cast<int16_t>(f.margin);
  maxintetihor[0] = static_cast<int16_t>(f.blanks);
  maxintetiver[0] = static_cast<int16_t>(f.gap_lines);
  maxetipag[0] = static_cast<int16_t>(f.down);
  maxpagcad[0] = 0;
  std::string top;
  // The codes stay spelt out, four characters a line feed: two top lines give the eight characters
  // \010\010.
  for (int k = 0; k < f.top_lines; ++k) top += kLineFeed;
  set_page_strings(0, top, kFormFeed);
}

// Pages put each label's text at the label's own corner on the sheet, whatever the pitch.
void place_labels(const SheetTemplate& t) {
  SheetPlaces places;
  places.paper_width_pt = t.paper_width;
  places.paper_height_pt = t.paper_height;
  places.margin_pt = t.margin;
  // sheet_grid gives the corners in the order labels are numbered, row by row from the left, so
  // the position in origins matches the label's place on the sheet.
  for (const LabelCorner& c : sheet_grid(t).corners) places.origins.push_back({c.x, c.y});
  sheet_places = std::move(places);
}

// Said when no template file is found anywhere.
std::string no_templates() {
  return "Pas de modeles de planches installes (" + std::string(HOW_TO_GET_TEMPLATES) + ")";
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
  return text;
}

std::string refusal(const TemplateSet& set, std::string_view name) {
  // With no sheets at all, a near name or --modeles would lead nowhere, so this case is told apart
  // first.
  if (set.sheets.empty()) return no_templates();
  const std::vector<std::string> near = nearest_template_names(set, name);
  const std::string hint =
      near.empty() ? "voir --modeles" : "voulez-vous dire " + joined(near) + " ?";
  return "Modele inconnu : " + std::string(name) + " (" + hint + ")";
}

std::string mm(double pt) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", pt / PT_PER_MM);
  return text;
}

std::string paper_shown(const SheetTemplate& t) {
  // A paper called Other says nothing of its size, so its measurements are shown instead.
  if (t.paper != "Other") return t.paper;
  return mm(t.paper_width) + "x" + mm(t.paper_height) + "mm";
}

void tell_faults(const TemplateSet& set, std::FILE* err) {
  for (const std::string& f : set.faults) std::fprintf(err, "Modeles : %s\n", f.c_str());
}

}  // namespace

Pitch job_pitch() {
  return Pitch{page_setup.cpi, page_setup.lpi};
}

// At 16.67 by 8 the name ends in "16.67x8", which tells apart formats of one sheet derived at
// different pitches.
std::string derived_format_name(const SheetTemplate& t, Pitch p) {
  return t.name() + " " + pitch_number(p.cpi) + "x" + pitch_number(p.lpi);
}

std::string use_template(std::string_view name) {
  return use_template(installed_templates(), name);
}

std::string use_template(const TemplateSet& set, std::string_view name) {
  const SheetTemplate* t = find_template(set, name);
  if (!t) return refusal(set, name);
  // Both refusals come before anything is stored, so a refused sheet leaves slot 0, sheet_places
  // and modele unchanged.
  if (t->paper_width <= 0)
    return "Modele " + t->name() + " : papier " + t->paper + " inconnu (paper-sizes.xml)";
  fill_slot0(*t, job_pitch());
  place_labels(*t);
  modele = t->name();
  FORMAT = 0;
  FORMATS = 1;
  return {};
}

std::string drift_line() {
  // modele describes slot 0 only; with another slot selected there is no sheet to measure.
  if (modele.empty() || FORMAT != 0) return {};
  const SheetTemplate* t = find_template(installed_templates(), modele);
  if (!t) return {};
  const Pitch p = job_pitch();
  const double drift = derive_format(*t, p, edition().ligne_max).drift_mm;
  // The least is sought among the standard pitches only, so a job at some other pitch may drift
  // less than the figure given here.
  const LeastDrift best = least_drifting_pitch(*t, edition().ligne_max);
  char line[256];
  std::snprintf(line, sizeof line,
                "Planche %s a %s x %s : ecart jusqu'a %.1f mm ; le moindre a %s x %s (%.1f mm)\n",
                t->name().c_str(), pitch_number(p.cpi).c_str(), pitch_number(p.lpi).c_str(), drift,
                pitch_number(best.pitch.cpi).c_str(), pitch_number(best.pitch.lpi).c_str(),
                best.drift_mm);
  return line;
}

int list_templates(std::string_view text, std::FILE* out, std::FILE* err) {
  const TemplateSet& set = installed_templates();
  tell_faults(set, err);
  if (set.sheets.empty()) {
    std::fprintf(err, "%s\n", no_templates().c_str());
    // Having no templates is reported but still ends with 0, as a listing with nothing in it.
    return 0;
  }
  for (const SheetTemplate* t : matching_templates(set, text)) {
    const SheetGrid g = sheet_grid(*t);
    const std::string size = mm(t->width) + " x " + mm(t->height) + " mm";
    std::fprintf(out, "%-26s %-10s %3d x %-3d %-17s %s\n", t->name().c_str(),
                 paper_shown(*t).c_str(), g.across, g.down, size.c_str(), t->description.c_str());
  }
  return 0;
}

// Expects slot 0 to be filled by use_template already; returns the program's exit code.
int add_derived_format(const char* program) {
  open_formats();
  read_formats();
  // The callback answers "O" at once, so no question reaches the user.
  const FormatsSave saved = write_formats([] { return std::string("O"); });
  close_formats();
  switch (saved) {
    case FormatsSave::written:
      std::printf("Format ajoute a %s : %s\n", format_name.c_str(), libelle[0].c_str());
      return 0;
    case FormatsSave::refused:
      std::fprintf(stderr, "%s: ", program);
      std::fprintf(stderr, terminal_edition.formats_full, NSLOTS);
      std::fputc('\n', stderr);
      return 1;
    case FormatsSave::failed:
      break;
  }
  std::fprintf(stderr, "%s: %s (%s)\n", program, terminal_edition.formats_write_error,
               format_name.c_str());
  return 1;
}

// A value is the exit code to end with; none means the run goes on.
std::optional<int> take_sheet_options(const char* program, int argc, char** argv,
                                      bool settings_to_read) {
  if (modeles_asked) return list_templates(modeles_text(argc, argv), stdout, stderr);
  if (ajouter_format && !modele_option) {
    std::fprintf(stderr, "%s: --ajouter-format demande --modele\n", program);
    return 1;
  }
  // When a settings file is still to be read, load_job applies --modele itself, after that file's
  // pitch is in place. Adding a format ends the run here, so it derives the sheet at once.
  if (!modele_option || (settings_to_read && !ajouter_format)) return std::nullopt;
  if (const std::string why = use_template(*modele_option); !why.empty()) {
    std::fprintf(stderr, "%s: %s\n", program, why.c_str());
    return 1;
  }
  if (!ajouter_format) return std::nullopt;
  // The drift goes to standard error, apart from the confirmation on standard output.
  std::fputs(drift_line().c_str(), stderr);
  return add_derived_format(program);
}
