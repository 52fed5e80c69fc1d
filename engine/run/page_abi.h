#pragma once
// The calls between the programs and their page module (pages/), which draws pages with
// cairo. The module is opened with dlopen only when a job asks for pages, so that a job
// for a text printer never loads cairo, fontconfig or FreeType: a plain C interface of
// numbers, code points and a callback, with nothing of either side's C++ crossing it.
#include <stddef.h>
#include <stdint.h>

extern "C" {

/// Where a page goes: the module's bytes (the PDF or the PNG) are handed to write, which
/// returns 0, or an errno that ends the drawing.
typedef int (*tavu_page_write)(void* closure, const unsigned char* bytes, size_t length);

/// What a page output is.
struct tavu_page_setup {
  double width_pt, height_pt;  ///< the paper, in points (1/72 inch)
  double cell_width_pt;        ///< a character's advance: 1/cpi inch
  double line_pitch_pt;        ///< from one line to the next: 1/lpi inch
  int png;                     ///< 1: the first page as a PNG at png_dpi; 0: a PDF of all
  double png_dpi;
};

/// One character to draw: its code point and the top-left corner of its cell, in points
/// from the paper's top-left corner, y down.
struct tavu_page_char {
  uint32_t code;
  float x_pt, y_pt;
};

/// The module's calls, which tavu_pages_entry gives.
struct tavu_page_calls {
  /// Starts an output; null when it cannot be drawn, with the reason in why (a text of at
  /// most why_size bytes, zero included).
  void* (*open)(const struct tavu_page_setup* setup, tavu_page_write write, void* closure,
                char* why, size_t why_size);
  /// Draws n characters of one line of the current page (blanks left out), all at once.
  void (*draw)(void* page, const struct tavu_page_char* chars, size_t n);
  /// Ends the current page; the next draw starts a new one.
  void (*end_page)(void* page);
  /// Ends the output and frees it: 0, or the errno of what failed. missing, when not
  /// null, gets the count of characters no installed font could draw (drawn as boxes).
  int (*close)(void* page, long* missing);
};

/// The module's one entry point.
const struct tavu_page_calls* tavu_pages_entry(void);
typedef const struct tavu_page_calls* (*tavu_page_entry)(void);
}
