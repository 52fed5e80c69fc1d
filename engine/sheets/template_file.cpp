#include "engine/sheets/template_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "engine/sheets/expat_library.h"
#include "engine/sheets/length.h"

namespace {

// More labels than a sheet can hold says the file is wrong, and would make every grid
// built from it needlessly large.
constexpr long kMostAcross = 1000;
constexpr long kMostLabels = 10000;

// One element's attributes, as expat hands them: name, value, name, value, ..., null.
class Attributes {
 public:
  explicit Attributes(const XML_Char** atts) : atts_(atts) {}
  std::optional<std::string_view> get(std::string_view name) const {
    for (const XML_Char** a = atts_; a[0] && a[1]; a += 2)
      if (name == a[0]) return std::string_view(a[1]);
    return std::nullopt;
  }
  std::string text(std::string_view name) const { return std::string(get(name).value_or("")); }
  // A length that must be there; none when it is missing or no length.
  std::optional<double> length(std::string_view name) const {
    const auto v = get(name);
    return v ? length_pt(*v) : std::nullopt;
  }

 private:
  const XML_Char** atts_;
};

std::optional<long> count(const Attributes& a, std::string_view name) {
  const auto v = a.get(name);
  if (!v || v->empty() || v->size() > 6) return std::nullopt;
  long n = 0;
  for (char c : *v) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

struct Reading {
  TemplateSet* set = nullptr;
  std::optional<SheetTemplate> sheet;  // the <Template> being read
  bool sound = true;                   // nothing of it was wrong so far
  bool label_read = false;             // its first label was read: others are not ours
  int depth = 0;
  int label_depth = 0;  // the depth of the label being read, 0 outside one
};

void start_template(Reading& r, const Attributes& a) {
  SheetTemplate t;
  t.brand = a.text("brand");
  t.part = a.text("part");
  t.equiv = a.text("equiv");
  t.paper = a.text("size");
  t.description = a.get("_description") ? a.text("_description") : a.text("description");
  if (t.paper == "Other") {
    const auto w = a.length("width"), h = a.length("height");
    if (w && h && *w > 0 && *h > 0) {
      t.paper_width = *w;
      t.paper_height = *h;
    }
  }
  r.sheet = std::move(t);
  r.sound = true;
  r.label_read = false;
}

// The label's bounding box: width and height, or a circle's diameter.
bool start_label(SheetTemplate& t, std::string_view element, const Attributes& a) {
  if (element == "Label-rectangle" || element == "Label-ellipse") {
    t.shape = element == "Label-rectangle" ? LabelShape::rectangle : LabelShape::ellipse;
    const auto w = a.length("width"), h = a.length("height");
    if (!w || !h) return false;
    t.width = *w;
    t.height = *h;
  } else {
    t.shape = element == "Label-round" ? LabelShape::round : LabelShape::cd;
    const auto r = a.length("radius");
    if (!r) return false;
    t.width = t.height = 2 * *r;
    // A CD label cut straight on two sides says so.
    if (const auto w = a.length("width")) t.width = *w;
    if (const auto h = a.length("height")) t.height = *h;
  }
  return t.width > 0 && t.height > 0;
}

bool add_layout(SheetTemplate& t, const Attributes& a) {
  const auto nx = count(a, "nx"), ny = count(a, "ny");
  // A corner left empty ("x0=\"\"", as one of gLabels' own files has it) is at the edge.
  const auto corner = [&](std::string_view name) {
    return a.get(name) == std::string_view() ? std::optional<double>(0) : a.length(name);
  };
  const auto x0 = corner("x0"), y0 = corner("y0");
  if (!nx || !ny || !x0 || !y0 || *nx < 1 || *ny < 1 || *nx > kMostAcross || *ny > kMostAcross)
    return false;
  long held = *nx * *ny;
  for (const SheetLayout& l : t.layouts) held += static_cast<long>(l.nx) * l.ny;
  if (held > kMostLabels) return false;
  // One label across (or down) needs no step; gLabels files then often leave it out.
  const double dx = a.length("dx").value_or(0), dy = a.length("dy").value_or(0);
  if ((*nx > 1 && !a.length("dx")) || (*ny > 1 && !a.length("dy"))) return false;
  t.layouts.push_back({static_cast<int>(*nx), static_cast<int>(*ny), *x0, *y0, dx, dy});
  return true;
}

void add_paper(TemplateSet& set, const Attributes& a) {
  const auto w = a.length("width"), h = a.length("height");
  const std::string id = a.text("id");
  if (!id.empty() && w && h && *w > 0 && *h > 0) set.papers.push_back({id, *w, *h});
}

bool is_label(std::string_view element) {
  return element == "Label-rectangle" || element == "Label-round" || element == "Label-ellipse" ||
         element == "Label-cd";
}

void XMLCALL on_start(void* data, const XML_Char* name, const XML_Char** atts) {
  Reading& r = *static_cast<Reading*>(data);
  ++r.depth;
  const std::string_view element(name);
  const Attributes a(atts);
  if (element == "Paper-size") return add_paper(*r.set, a);
  if (element == "Template") {
    if (!r.sheet) start_template(r, a);
    return;
  }
  if (!r.sheet) return;
  if (is_label(element) && !r.label_read && r.label_depth == 0) {
    r.label_depth = r.depth;
    r.sound = r.sound && start_label(*r.sheet, element, a);
  } else if (r.label_depth && r.depth == r.label_depth + 1) {
    if (element == "Markup-margin") {
      const auto m = a.length("size");
      r.sound = r.sound && m && *m >= 0;
      if (m) r.sheet->margin = *m;
    } else if (element == "Layout") {
      r.sound = r.sound && add_layout(*r.sheet, a);
    }
  }
}

// A sheet is kept when it can be placed: an alias needs only its names.
bool complete(const SheetTemplate& t) {
  if (t.brand.empty() || t.part.empty()) return false;
  if (!t.equiv.empty()) return true;
  return !t.paper.empty() && t.width > 0 && !t.layouts.empty();
}

void XMLCALL on_end(void* data, const XML_Char* name) {
  Reading& r = *static_cast<Reading*>(data);
  const std::string_view element(name);
  if (r.label_depth == r.depth && is_label(element)) {
    r.label_depth = 0;
    r.label_read = true;
  }
  --r.depth;
  if (element != "Template" || !r.sheet) return;
  if (r.sound && complete(*r.sheet)) r.set->sheets.push_back(std::move(*r.sheet));
  r.sheet.reset();
}

class Parser {
 public:
  Parser(const ExpatLibrary& x, Reading& reading) : x_(x), p_(x.ParserCreate(nullptr)) {
    if (!p_) return;
    x_.SetUserData(p_, &reading);
    x_.SetElementHandler(p_, on_start, on_end);
  }
  ~Parser() {
    if (p_) x_.ParserFree(p_);
  }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;
  // Feeds bytes; false once the text is known not to be well-formed XML.
  bool feed(const char* bytes, std::size_t n, bool last) {
    return p_ && x_.Parse(p_, bytes, static_cast<int>(n), last) == XML_STATUS_OK;
  }
  std::string fault(const std::string& shown) const {
    if (!p_) return shown + ": " + std::strerror(ENOMEM);
    return shown + ": ligne " + std::to_string(x_.GetCurrentLineNumber(p_)) + " : " +
           x_.ErrorString(x_.GetErrorCode(p_));
  }

 private:
  const ExpatLibrary& x_;
  XML_Parser p_;
};

}  // namespace

void read_template_text(std::string_view xml, const std::string& shown, TemplateSet& set) {
  const char* why = nullptr;
  const ExpatLibrary* x = expat_library(&why);
  if (!x) {
    set.faults.push_back(shown + ": " + (why ? why : "expat"));
    return;
  }
  Reading reading;
  reading.set = &set;
  Parser parser(*x, reading);
  // Fed in pieces, as a file is, so that no length overflows expat's int.
  constexpr std::size_t kPiece = 1 << 16;
  bool ok = true;
  do {
    const std::size_t n = std::min(kPiece, xml.size());
    ok = parser.feed(xml.data(), n, n == xml.size());
    xml.remove_prefix(n);
  } while (ok && !xml.empty());
  if (!ok) set.faults.push_back(parser.fault(shown));
}

bool read_template_file(const std::string& path, TemplateSet& set) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    set.faults.push_back(path + ": " + std::strerror(errno));
    return false;
  }
  std::string text;
  char piece[1 << 16];
  std::size_t n;
  while ((n = std::fread(piece, 1, sizeof piece, f)) > 0) text.append(piece, n);
  const bool failed = std::ferror(f);
  std::fclose(f);
  if (failed) {
    set.faults.push_back(path + ": " + std::strerror(EIO));
    return false;
  }
  read_template_text(text, path, set);
  return true;
}
