// The page module: draws the printing run's lines on pages with cairo, a PDF of every page
// or a PNG of the first, in DejaVu Sans Mono found through fontconfig. The programs open it
// with dlopen when a job asks for pages (engine/run/page_abi.h).
//
// Speed: a character's glyph is looked up once (a table for the first 65536 code points),
// and each line goes to cairo as one array of positioned glyphs, with no text to shape:
// every cell's place is known from the pitch. The characters the monospace font lacks
// come from the font fontconfig finds for them, each such font's glyphs of the line in
// one more call; a character no font has is drawn as the font's box and counted.
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/run/page_abi.h"

namespace {

// Where a code point's glyph is: which of the page's fonts, and its index there.
struct Glyph {
  int font = -1;  // -1: not looked up yet
  uint32_t index = 0;
  bool missing = false;  // no font has it: the box of the monospace font stands for it
};

// The UTF-8 bytes of code (at most 4) into out; how many.
int utf8_of(uint32_t code, char* out) {
  if (code > 0x10FFFF) code = 0xFFFD;
  int len = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
  static constexpr unsigned char kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
  for (int i = len - 1; i > 0; --i, code >>= 6) out[i] = static_cast<char>(0x80 | (code & 0x3F));
  out[0] = static_cast<char>(len == 1 ? code : kLead[len] | code);
  return len;
}

struct Font {
  cairo_scaled_font_t* scaled = nullptr;
  std::string file;
};

class Pages {
 public:
  Pages(const tavu_page_setup& setup, tavu_page_write write, void* closure)
      : setup_(setup), write_(write), closure_(closure) {}
  ~Pages();

  bool open(std::string& why);
  void draw(const tavu_page_char* chars, size_t n);
  void end_page();
  int close(long* missing);

 private:
  static cairo_status_t take_bytes(void* self, const unsigned char* bytes, unsigned int length);
  bool open_main_font(std::string& why);
  int add_font(FcPattern* pattern);
  Glyph look_up(uint32_t code);
  const Glyph& glyph_of(uint32_t code);
  void show(int font, std::vector<cairo_glyph_t>& glyphs);
  void flush();
  void show_missing(const tavu_page_char& c, const Glyph& g, double ascent);

  tavu_page_setup setup_;
  tavu_page_write write_;
  void* closure_;
  int error_ = 0;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  bool page_open_ = false;
  bool done_ = false;  // a PNG is the first page only
  cairo_matrix_t font_matrix_{}, ctm_{};
  cairo_font_options_t* options_ = nullptr;
  double ascent_pt_ = 0;
  std::vector<Font> fonts_;  // 0 the monospace font, then the fallbacks found
  std::vector<Glyph> low_;   // code points below 65536
  std::unordered_map<uint32_t, Glyph> high_;
  std::vector<std::vector<cairo_glyph_t>> by_font_;
  long missing_ = 0;
};

Pages::~Pages() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
  for (Font& f : fonts_) cairo_scaled_font_destroy(f.scaled);
  if (options_) cairo_font_options_destroy(options_);
}

cairo_status_t Pages::take_bytes(void* self, const unsigned char* bytes, unsigned int length) {
  auto* p = static_cast<Pages*>(self);
  if (p->error_) return CAIRO_STATUS_WRITE_ERROR;
  p->error_ = p->write_(p->closure_, bytes, length);
  return p->error_ ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
}

// A scaled font of the face fontconfig gave for pattern, at the page's size; its index in
// fonts_, -1 when cairo cannot use it.
int Pages::add_font(FcPattern* pattern) {
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
  cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &font_matrix_, &ctm_, options_);
  cairo_font_face_destroy(face);
  if (cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS) {
    cairo_scaled_font_destroy(scaled);
    return -1;
  }
  FcChar8* file = nullptr;
  FcPatternGetString(pattern, FC_FILE, 0, &file);
  fonts_.push_back({scaled, file ? reinterpret_cast<const char*>(file) : ""});
  by_font_.emplace_back();
  return static_cast<int>(fonts_.size() - 1);
}

// DejaVu Sans Mono, scaled so that its advance is exactly a cell and its height fits a
// line: narrower than its own proportions at a high pitch, as a printer's condensed face.
bool Pages::open_main_font(std::string& why) {
  FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans Mono"));
  FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result;
  FcPattern* found = FcFontMatch(nullptr, wanted, &result);
  FcPatternDestroy(wanted);
  if (!found) {
    why = "pas de police (fontconfig)";
    return false;
  }
  options_ = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options_, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options_, CAIRO_HINT_STYLE_NONE);
  // Measured at a size of one point first: its advance and its height in ems.
  cairo_matrix_init_identity(&font_matrix_);
  cairo_matrix_init_identity(&ctm_);
  const int unit = add_font(found);
  if (unit < 0) {
    FcPatternDestroy(found);
    why = "police inutilisable";
    return false;
  }
  cairo_font_extents_t fe;
  cairo_scaled_font_extents(fonts_[0].scaled, &fe);
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  cairo_scaled_font_text_to_glyphs(fonts_[0].scaled, 0, 0, "M", 1, &glyphs, &count, nullptr,
                                   nullptr, nullptr);
  cairo_text_extents_t te{};
  if (count == 1) cairo_scaled_font_glyph_extents(fonts_[0].scaled, glyphs, 1, &te);
  cairo_glyph_free(glyphs);
  const double advance = te.x_advance > 0 ? te.x_advance : 0.6;
  const double height = fe.ascent + fe.descent > 0 ? fe.ascent + fe.descent : 1.2;
  const double sx = setup_.cell_width_pt / advance;
  const double sy = std::min(sx, setup_.line_pitch_pt / height);
  ascent_pt_ = fe.ascent * sy;
  cairo_scaled_font_destroy(fonts_[0].scaled);
  fonts_.clear();
  by_font_.clear();
  cairo_matrix_init_scale(&font_matrix_, sx, sy);
  if (setup_.png) cairo_matrix_init_scale(&ctm_, setup_.png_dpi / 72, setup_.png_dpi / 72);
  const int main = add_font(found);
  FcPatternDestroy(found);
  if (main < 0) why = "police inutilisable";
  return main == 0;
}

// cairo takes and gives back a few hundred kilobytes for each page it writes (zlib's
// state among them); the C library would hand them back to the system at each page and
// the system clear them again at the next: a fifth of a PDF's time, in system time. They
// stay in the heap instead, which the run's peak memory already holds.
void keep_freed_memory() {
  constexpr int kKept = 32 << 20;
  mallopt(M_TRIM_THRESHOLD, kKept);
  mallopt(M_MMAP_THRESHOLD, kKept);
}

bool Pages::open(std::string& why) {
  keep_freed_memory();
  if (!FcInit()) {
    why = "fontconfig ne demarre pas";
    return false;
  }
  if (!open_main_font(why)) return false;
  low_.resize(0x10000);
  if (setup_.png) {
    const int w = static_cast<int>(std::lround(setup_.width_pt / 72 * setup_.png_dpi));
    const int h = static_cast<int>(std::lround(setup_.height_pt / 72 * setup_.png_dpi));
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  } else {
    surface_ =
        cairo_pdf_surface_create_for_stream(take_bytes, this, setup_.width_pt, setup_.height_pt);
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "tavu");
  }
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    why = cairo_status_to_string(cairo_surface_status(surface_));
    return false;
  }
  cr_ = cairo_create(surface_);
  if (setup_.png) {
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
    cairo_scale(cr_, setup_.png_dpi / 72, setup_.png_dpi / 72);
  }
  cairo_set_source_rgb(cr_, 0, 0, 0);
  cairo_set_scaled_font(cr_, fonts_[0].scaled);
  return true;
}

// The glyph of code in the monospace font, else in the font fontconfig finds for it.
Glyph Pages::look_up(uint32_t code) {
  char utf8[4];
  const int len = utf8_of(code, utf8);
  const auto index_in = [&](int font) -> uint32_t {
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    cairo_scaled_font_text_to_glyphs(fonts_[static_cast<size_t>(font)].scaled, 0, 0, utf8, len,
                                     &glyphs, &count, nullptr, nullptr, nullptr);
    const auto index = count == 1 ? static_cast<uint32_t>(glyphs[0].index) : 0u;
    cairo_glyph_free(glyphs);
    return index;
  };
  if (const uint32_t i = index_in(0)) return {0, i, false};
  // A font that has it: fontconfig's choice for a monospace face holding this character.
  FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>("monospace"));
  FcCharSet* set = FcCharSetCreate();
  FcCharSetAddChar(set, code);
  FcPatternAddCharSet(wanted, FC_CHARSET, set);
  FcCharSetDestroy(set);
  FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result;
  FcPattern* found = FcFontMatch(nullptr, wanted, &result);
  FcPatternDestroy(wanted);
  Glyph g{0, 0, true};
  FcCharSet* has = nullptr;
  if (found && FcPatternGetCharSet(found, FC_CHARSET, 0, &has) == FcResultMatch &&
      FcCharSetHasChar(has, code)) {
    FcChar8* file = nullptr;
    FcPatternGetString(found, FC_FILE, 0, &file);
    int font = -1;
    for (size_t f = 1; f < fonts_.size() && file; ++f)
      if (fonts_[f].file == reinterpret_cast<const char*>(file)) font = static_cast<int>(f);
    if (font < 0) font = add_font(found);
    if (font > 0)
      if (const uint32_t i = index_in(font)) g = {font, i, false};
  }
  if (found) FcPatternDestroy(found);
  return g;
}

const Glyph& Pages::glyph_of(uint32_t code) {
  Glyph& g = code < low_.size() ? low_[code] : high_[code];
  if (g.font < 0) g = look_up(code);
  return g;
}

void Pages::show(int font, std::vector<cairo_glyph_t>& glyphs) {
  if (glyphs.empty()) return;
  if (font != 0) cairo_set_scaled_font(cr_, fonts_[static_cast<size_t>(font)].scaled);
  cairo_show_glyphs(cr_, glyphs.data(), static_cast<int>(glyphs.size()));
  if (font != 0) cairo_set_scaled_font(cr_, fonts_[0].scaled);
  glyphs.clear();
}

// A character no font has: the box of the monospace font in its cell, with the character
// itself as the text the box stands for, so that a reader of the PDF still finds it.
void Pages::show_missing(const tavu_page_char& c, const Glyph& g, double ascent) {
  char utf8[4];
  const int len = utf8_of(c.code, utf8);
  cairo_glyph_t box{g.index, c.x_pt, c.y_pt + ascent};
  cairo_text_cluster_t cluster{len, 1};
  cairo_show_text_glyphs(cr_, utf8, len, &box, 1, &cluster, 1, cairo_text_cluster_flags_t(0));
  ++missing_;
}

void Pages::draw(const tavu_page_char* chars, size_t n) {
  if (done_ || error_ || n == 0) return;
  page_open_ = true;
  for (size_t i = 0; i < n; ++i) {
    const tavu_page_char& c = chars[i];
    const Glyph& g = glyph_of(c.code);
    if (g.missing) {
      show_missing(c, g, ascent_pt_);
      continue;
    }
    by_font_[static_cast<size_t>(g.font)].push_back({g.index, c.x_pt, c.y_pt + ascent_pt_});
  }
}

void Pages::flush() {
  for (size_t f = 0; f < by_font_.size(); ++f) show(static_cast<int>(f), by_font_[f]);
}

void Pages::end_page() {
  if (done_ || error_) return;
  // Every page the run ends is a page of the PDF, an empty one too: the sheets fed to the
  // printer stay in step with the text printer's.
  flush();
  if (setup_.png) {
    done_ = true;
    return;
  }
  cairo_show_page(cr_);
  page_open_ = false;
}

int Pages::close(long* missing) {
  if (missing) *missing = missing_;
  if (!done_) flush();
  if (setup_.png && !error_) {
    cairo_surface_flush(surface_);
    if (cairo_surface_write_to_png_stream(surface_, take_bytes, this) != CAIRO_STATUS_SUCCESS &&
        !error_)
      error_ = EIO;
  }
  // A page begun and not ended is still a page.
  if (!setup_.png && page_open_) cairo_show_page(cr_);
  cairo_destroy(cr_);
  cr_ = nullptr;
  cairo_surface_finish(surface_);
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS && !error_) error_ = EIO;
  return error_;
}

void* open_pages(const tavu_page_setup* setup, tavu_page_write write, void* closure, char* why,
                 size_t why_size) {
  auto pages = std::make_unique<Pages>(*setup, write, closure);
  std::string reason;
  if (!pages->open(reason)) {
    std::snprintf(why, why_size, "%s", reason.c_str());
    return nullptr;
  }
  return pages.release();
}

void draw_chars(void* page, const tavu_page_char* chars, size_t n) {
  static_cast<Pages*>(page)->draw(chars, n);
}

void end_page(void* page) {
  static_cast<Pages*>(page)->end_page();
}

int close_pages(void* page, long* missing) {
  auto* pages = static_cast<Pages*>(page);
  const int err = pages->close(missing);
  delete pages;
  // The fonts cairo and fontconfig keep for a next output are let go: a program draws few
  // outputs, and one that ends holds nothing of theirs, which a leak checker would report.
  cairo_debug_reset_static_data();
  FcFini();
  return err;
}

constexpr tavu_page_calls kCalls = {open_pages, draw_chars, end_page, close_pages};

}  // namespace

extern "C" __attribute__((visibility("default"))) const tavu_page_calls* tavu_pages_entry() {
  return &kCalls;
}
