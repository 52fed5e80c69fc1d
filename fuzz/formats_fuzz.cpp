// The formats file as anyone may have written it: loading must keep every slot inside
// the table, and a rewrite must leave formats.txt either as it was or whole in the
// writer's layout, never half-written, with no temporary file left beside it, even when
// a file operation fails on the way. A file the writer wrote reads back to itself.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/edition.h"
#include "engine/files/textfile.h"
#include "engine/job/formats.h"
#include "engine/job/job.h"
#include "fuzz/support.h"

namespace {

void check_table() {
  if (MAXFORMAT < 0 || MAXFORMAT > MAX_FORMATS) fuzz::fail("MAXFORMAT out of range");
  for (int slot = 1; slot <= MAXFORMAT; ++slot) {
    if (libelle[slot].size() > LIBELLE_MAX) fuzz::fail("name longer than a slot keeps");
    if (avtpagimp[slot].empty() != !avtpage[slot] || aprpagimp[slot].empty() != !aprpage[slot])
      fuzz::fail("a page string and its decoded form disagree");
    if (avtpagimp[slot].find('\n') != std::string::npos ||
        libelle[slot].find('\n') != std::string::npos)
      fuzz::fail("a line end inside a field");
  }
}

// The lock file that rewrites keep beside formats.txt is no leftover.
std::size_t files_in_work_dir() {
  std::size_t n = 0;
  for (auto& e : std::filesystem::directory_iterator(fuzz::work_dir()))
    n += e.path().filename() != "formats.txt.lock";
  return n;
}

// True when every line of text fits one read of the edition, so that a reload cuts it
// into the same lines.
bool lines_fit(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) return false;
    if (end - start + 1 > static_cast<std::size_t>(edition().ligne_max)) return false;
    start = end + 2;
  }
  return true;
}

int line_ends(const std::string& text) {
  int n = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
    ++n;
  return n;
}

FormatsSave rewrite(bool yes) {
  return write_formats([yes] { return std::string(yes ? "o" : "N"); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::Bytes in(data, size);
  const uint8_t flags = in.byte();
  const uint8_t fault = in.byte();
  set_edition(flags & 1 ? windowed_edition : terminal_edition);
  reset_state();
  format_name = fuzz::work_path("formats.txt");
  const std::string old(in.rest());
  fuzz::write_file(format_name, old);

  if (!open_formats()) fuzz::fail("a readable formats file did not open");
  read_formats();
  check_table();
  // The working slot takes the last loaded format (or stays empty), so an appended line
  // is one the file itself could hold.
  if (MAXFORMAT > 0) {
    libelle[0] = libelle[MAXFORMAT];
    etilar[0] = etilar[MAXFORMAT];
    marge[0] = marge[MAXFORMAT];
    set_page_strings(0, avtpagimp[MAXFORMAT], aprpagimp[MAXFORMAT]);
  }
  const bool yes = flags & 2;
  const bool faulty = flags & 4;
  if (faulty) textfile::inject_fault(1 + fault % 24, flags & 8);
  const FormatsSave result = rewrite(yes);
  textfile::clear_faults();
  const std::string now = fuzz::read_file(format_name);
  if (files_in_work_dir() != 1) fuzz::fail("a temporary file was left beside formats.txt");

  switch (result) {
    case FormatsSave::refused:
      if (MAXFORMAT != MAX_FORMATS || now != old) fuzz::fail("a refused rewrite touched the file");
      break;
    case FormatsSave::failed:
      if (!faulty) fuzz::fail("a rewrite failed with no failure injected");
      if (now != old) fuzz::fail("a failed rewrite changed formats.txt");
      break;
    case FormatsSave::written: {
      if (line_ends(now) != MAXFORMAT + (yes ? 1 : 0)) fuzz::fail("a rewrite lost or added lines");
      if (!lines_fit(now)) break;
      // What the writer wrote reloads to the same table, and rewrites to the same bytes.
      close_formats();
      if (!open_formats()) fuzz::fail("the rewritten file did not open");
      read_formats();
      check_table();
      const FormatsSave again = rewrite(false);
      if (again == FormatsSave::failed) fuzz::fail("second rewrite failed");
      if (fuzz::read_file(format_name) != now) fuzz::fail("the writer's file is not stable");
      break;
    }
  }
  close_formats();
  return 0;
}
