#include "engine/records/input.h"

#include <cerrno>
#include <cstring>

#include "engine/core/edition.h"
#include "engine/core/number.h"
#include "engine/job/job.h"

namespace {

// The widest field a terminal store takes: 253 bytes, one blank and the terminator.
constexpr int kWidestTerminalField = 253;

// The latest open_input refused a name that is no regular file.
bool not_a_file = false;

// A layout whose fields hold no byte (an empty file, a line end alone, widths of 0)
// cuts no record out of any data.
bool layout_is_empty() {
  for (int k = 1; k < nbrechamp; ++k)
    if (lc[k] > 0) return false;
  return true;
}

}  // namespace

InputKind open_input(std::string_view name, const std::optional<std::string>& layout) {
  inputfile = name.empty() ? std::string("ECRAN") : std::string(name);
  if (inputfile == "ECRAN") {
    ALECRAN = 1;
    return InputKind::screen;
  }
  ALECRAN = 0;
  not_a_file = false;
  pinput = textfile::Reader::open(inputfile, textfile::Mode::text);
  if (!pinput) return InputKind::not_opened;
  // Every run reads the data again from its start, the header first: a pipe or a device
  // gives other bytes each time, or bytes without end (/dev/zero).
  if (!pinput->id()) {
    pinput.reset();
    not_a_file = true;
    errno = EINVAL;
    return InputKind::not_opened;
  }
  FIXED = 0;
  if (!layout) return InputKind::delimited;
  // A layout file that cannot be opened is passed over: the records are delimited.
  auto pdef = textfile::Reader::open(*layout, textfile::Mode::text);
  if (!pdef) return InputKind::delimited;
  const bool fits = load_layout(*pdef);
  // One that cannot be read is passed over the same way, rather than cutting every
  // record by a layout of nothing; so is one that holds no field at all.
  if (pdef->failed()) return InputKind::delimited;
  if (layout_is_empty()) return InputKind::empty_layout;
  auto mode = edition().fixed_binary ? textfile::Mode::binary : textfile::Mode::text;
  pinput = textfile::Reader::open(inputfile, mode);
  if (!pinput) return InputKind::not_opened;
  FIXED = 1;
  return fits ? InputKind::fixed : InputKind::too_wide;
}

std::string input_failure_reason(int err) {
  return not_a_file ? "pas un fichier ordinaire" : std::strerror(err);
}

bool load_layout(textfile::Reader& layout) {
  job_records.layout_changed();
  res = layout.read_line(mes, LIGNE::limit());
  if (layout.failed()) {
    nbrechamp = 0;  // what was read is no layout; the caller passes the file over
    return true;
  }
  // Runs of ";" count as one and a ";" at the start is skipped. Widths beyond what lc
  // holds are ignored.
  int tokens = 0;
  std::string_view line = mes.view();
  while (!line.empty() && tokens < edition().layout_widths - 1) {
    auto start = line.find_first_not_of(';');
    if (start == std::string_view::npos) break;
    line.remove_prefix(start);
    auto end = std::min(line.find(';'), line.size());
    lc[++tokens] = read_int16(line.substr(0, end));
    line.remove_prefix(end);
  }
  nbrechamp = tokens;
  if (edition().check_layout_width)
    for (int k = 1; k < nbrechamp; ++k)
      if (lc[k] > kWidestTerminalField) return false;
  return true;
}
