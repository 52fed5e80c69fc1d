// Layout files and data files as anyone may have written them, in both programs: the
// layout must load within lc, every record must fit its stores, the data must end
// within as many records as it has bytes, and a second pass from the start must read
// exactly the same records.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/edition.h"
#include "engine/job/job.h"
#include "engine/job/options.h"
#include "engine/records/field_stores.h"
#include "engine/records/input.h"
#include "fuzz/support.h"

namespace {

// A digest of every record of one pass over the data.
std::size_t one_pass(std::size_t size) {
  if (!pinput || !pinput->rewind()) fuzz::fail("the data file cannot be positioned");
  std::size_t digest = 0, records = 0;
  read_record(true);
  while (res) {
    if (!FIXED) split_record();
    for (int k = 0; k <= field_stores(); ++k) {
      if (champ[k].size() > LIGNE::limit()) fuzz::fail("a field store holds more than its limit");
      digest = digest * 31 + std::hash<std::string_view>{}(champ[k].view());
    }
    if (++records > size + 1) fuzz::fail("the data never ends");
    read_record(false);
  }
  return digest ^ records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::Bytes in(data, size);
  const uint8_t flags = in.byte();
  const char delim = static_cast<char>(in.byte());
  const int16_t shift = in.int16();
  const std::string layout(in.take(in.byte()));
  const std::string records(in.rest());

  set_edition(flags & 1 ? windowed_edition : terminal_edition);
  reset_state();
  deplacement = shift;
  job_options.csv = flags & 32;     // spreadsheet exports: quoted fields over several lines
  job_options.entete = flags & 64;  // a header line: records are never split, nor cut
  if (flags & 2) delimiteur = std::string(1, delim);
  if (flags & 4) delimiteur = std::string();
  const std::string data_path = fuzz::work_path("data");
  const std::string layout_path = fuzz::work_path("layout");
  fuzz::write_file(data_path, records);
  fuzz::write_file(layout_path, layout);
  std::optional<std::string> layout_arg;
  if (flags & 8) layout_arg = flags & 16 ? fuzz::work_path("missing") : layout_path;

  const InputKind kind = open_input(data_path, layout_arg);
  if (kind == InputKind::too_wide) {
    if (edition().windowed) fuzz::fail("the windowed program refused a layout");
    return 0;
  }
  if (kind != InputKind::delimited && kind != InputKind::fixed && kind != InputKind::empty_layout)
    fuzz::fail("an existing data file was not opened as data");
  const bool layout_read = kind == InputKind::fixed || kind == InputKind::empty_layout;
  if (layout_read != (layout_arg && !(flags & 16)))
    fuzz::fail("the layout file decides whether records are fixed");
  if (kind == InputKind::empty_layout && FIXED) fuzz::fail("an empty layout cut the records");
  if (nbrechamp < 0 || nbrechamp >= edition().layout_widths) fuzz::fail("nbrechamp outside lc");

  const std::size_t first = one_pass(records.size());
  if (one_pass(records.size()) != first) fuzz::fail("a second pass read other records");
  reset_state();
  return 0;
}
