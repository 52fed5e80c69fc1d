/*
 * Builds the set of label sheets a job can name and answers lookups in it. The folders come from
 * the environment, their XML files are read in order into one set, and only then are aliases
 * resolved, papers sized and duplicate names dropped, since an alias or a paper name may refer to
 * something read later. Lookups compare names through one folding function, so spelling
 * differences in case and blanks do not matter. They hand out pointers into the set, which must
 * outlive them unchanged.
 */
#include "engine/sheets/template_catalog.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "engine/core/edit_distance.h"
#include "engine/sheets/template_file.h"

namespace {

// A variable set to nothing counts as unset, so an empty XDG_DATA_DIRS still gives the default
// folders.
std::string env_or(const char* name, const std::string& otherwise) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : otherwise;
}

// Empty pieces are dropped: "/a::/b" gives "/a" and "/b". The min turns a missing colon into the
// end of the list, and start then passes the size, which ends the loop.
std::vector<std::string> split_colons(const std::string& list) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(':', start), list.size());
    if (end > start) parts.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The *.xml files of folder, by name so that every run reads them in one order. (The
// POSIX calls rather than std::filesystem, whose code would double the programs' size and
// slow every start.)
std::vector<std::string> xml_files(const std::string& folder) {
  std::vector<std::string> files;
  DIR* d = opendir(folder.c_str());
  if (!d) return files;
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    struct stat st;
    const std::string path = folder + "/" + name;
    if (name.size() > 4 && name.ends_with(".xml") && stat(path.c_str(), &st) == 0 &&
        S_ISREG(st.st_mode))
      files.push_back(path);
  }
  closedir(d);
  std::sort(files.begin(), files.end());
  return files;
}

// folded_text must already have gone through sheet_key, as only text is folded here; an empty one
// is found in any text.
bool holds(std::string_view text, const std::string& folded_text) {
  return sheet_key(text).find(folded_text) != std::string::npos;
}

// A sheet that came with its own size keeps it; one whose paper name matches no paper read keeps a
// width of 0.
void give_papers(TemplateSet& set) {
  for (SheetTemplate& t : set.sheets) {
    if (t.paper_width > 0) continue;
    // The last one read of a name holds, as for the sheets.
    for (auto p = set.papers.rbegin(); p != set.papers.rend(); ++p)
      if (p->id == t.paper) {
        t.paper_width = p->width;
        t.paper_height = p->height;
        break;
      }
  }
}

// An alias is its sheet under another part, through other aliases too (a few steps: a
// circle of them names no sheet); one naming no sheet is left out.
void resolve_aliases(std::vector<SheetTemplate>& sheets) {
  // These pointers reach into sheets, so the results go to a separate vector and sheets is
  // replaced only at the end. For a name read twice, the later sheet is the one aliases find.
  std::map<std::string, const SheetTemplate*> named;
  for (const SheetTemplate& t : sheets) named[sheet_key(t.brand + " " + t.part)] = &t;
  constexpr int kMostSteps = 8;
  std::vector<SheetTemplate> out;
  for (const SheetTemplate& t : sheets) {
    const SheetTemplate* real = &t;
    for (int step = 0; real && !real->equiv.empty() && step < kMostSteps; ++step) {
      const auto found = named.find(sheet_key(real->brand + " " + real->equiv));
      real = found == named.end() ? nullptr : found->second;
    }
    // Still having an equiv after the last step means a circle or too long a chain.
    if (!real || !real->equiv.empty()) continue;
    // Only part and equiv stay the alias's own; the description, size and layouts are those of the
    // sheet it leads to.
    SheetTemplate sheet = *real;
    sheet.part = t.part;
    sheet.equiv = t.equiv;
    out.push_back(std::move(sheet));
  }
  sheets = std::move(out);
}

// One sheet a name, the last read; sorted by name.
void keep_last_of_each_name(std::vector<SheetTemplate>& sheets) {
  std::map<std::string, SheetTemplate> by_name;
  for (SheetTemplate& t : sheets) by_name[sheet_key(t.name())] = std::move(t);
  sheets.clear();
  for (auto& [name, t] : by_name) sheets.push_back(std::move(t));
}

}  // namespace

std::vector<std::string> template_folders() {
  std::vector<std::string> folders;
  for (const std::string& d : split_colons(env_or("XDG_DATA_DIRS", "/usr/local/share:/usr/share")))
    folders.push_back(d + "/libglabels-3.0/templates");
  const std::string home = env_or("HOME", "");
  const std::string data_home = env_or("XDG_DATA_HOME", home.empty() ? "" : home + "/.local/share");
  if (!data_home.empty()) folders.push_back(data_home + "/tavu/templates");
  if (const char* own = std::getenv("TAVU_MODELES"); own && *own) folders.push_back(own);
  return folders;
}

TemplateSet load_templates(const std::vector<std::string>& folders) {
  TemplateSet set;
  for (const std::string& folder : folders)
    for (const std::string& file : xml_files(folder)) read_template_file(file, set);
  // Aliases go before duplicates: one that leads nowhere is dropped here, so it cannot displace an
  // earlier sheet of the same name.
  resolve_aliases(set.sheets);
  give_papers(set);
  keep_last_of_each_name(set.sheets);
  return set;
}

const TemplateSet& installed_templates() {
  static const TemplateSet set = load_templates(template_folders());
  return set;
}

std::string sheet_key(std::string_view name) {
  std::string out;
  bool blank = false;
  for (char c : name) {
    if (c == ' ' || c == '\t') {
      // A blank is only noted here and written before the next letter, so leading and trailing
      // ones vanish: "  Avery   L7160 " becomes "avery l7160".
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += folded(c);
  }
  return out;
}

const SheetTemplate* find_template(const TemplateSet& set, std::string_view name) {
  const std::string wanted = sheet_key(name);
  for (const SheetTemplate& t : set.sheets)
    if (sheet_key(t.name()) == wanted) return &t;
  return nullptr;
}

std::vector<const SheetTemplate*> matching_templates(const TemplateSet& set,
                                                     std::string_view text) {
  const std::string wanted = sheet_key(text);
  std::vector<const SheetTemplate*> found;
  for (const SheetTemplate& t : set.sheets)
    if (holds(t.name(), wanted) || holds(t.description, wanted)) found.push_back(&t);
  return found;
}

// For "Avery L7161", 11 characters folded, up to 3 edits count as near, so "Avery L7160" at
// distance 1 is offered. Names at equal distance keep the set's order, because the sort is stable.
std::vector<std::string> nearest_template_names(const TemplateSet& set, std::string_view name) {
  const std::string wanted = sheet_key(name);
  // A name is near when few letters are wrong, or when its part alone is (the brand left
  // out or misspelt).
  const std::size_t near = std::max<std::size_t>(2, wanted.size() / 3);
  std::vector<std::pair<std::size_t, std::string>> scored;
  for (const SheetTemplate& t : set.sheets) {
    const std::size_t d = std::min(edit_distance(wanted, sheet_key(t.name())),
                                   edit_distance(wanted, sheet_key(t.part)));
    if (d <= near) scored.emplace_back(d, t.name());
  }
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> names;
  for (std::size_t i = 0; i < scored.size() && i < 3; ++i) names.push_back(scored[i].second);
  return names;
}
