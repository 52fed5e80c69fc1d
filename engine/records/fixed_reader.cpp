#include "engine/records/fixed_reader.h"

#include <algorithm>

#include "engine/charsets/encoding.h"
#include "engine/core/edition.h"
#include "engine/job/field_rule.h"
#include "engine/records/fast_records.h"

namespace {

// Bytes that are read only to be skipped (a long displacement, fields beyond the
// stores, the part of a field that does not fit its store) go through a piece of this.
constexpr std::size_t kPiece = 4096;

int width_of(int16_t w) {
  return w < 0 ? 0 : w;
}

// Reads and drops n bytes; returns how many the file still had.
std::size_t skip_bytes(std::size_t n) {
  char piece[kPiece];
  std::size_t got = 0;
  while (got < n) {
    std::size_t want = std::min(n - got, sizeof piece);
    std::size_t part = pinput->read(piece, want);
    got += part;
    if (part < want) break;
  }
  return got;
}

// The layout counts the file's bytes; with an encoding, the bytes of a field are then
// read as characters of the data into the store.
std::size_t read_encoded_into(LIGNE& store, std::size_t n) {
  char piece[kPiece];
  std::size_t keep = std::min(n, sizeof piece);
  std::size_t got = pinput->read(piece, keep);
  recode_field(std::string_view(piece, got), store);
  if (got == keep && n > keep) got += skip_bytes(n - keep);
  return got;
}

// Reads n bytes into a store; what does not fit is read and dropped, so the fields
// after it stay where the layout puts them. The text ends at its first zero byte.
std::size_t read_into(LIGNE& store, std::size_t n) {
  if (codage_active()) return read_encoded_into(store, n);
  std::size_t keep = std::min(n, LIGNE::limit());
  std::size_t got = pinput->read(store.data(), keep);
  store.data()[got] = 0;
  store.resync();
  if (got == keep && n > keep) got += skip_bytes(n - keep);
  return got;
}

// The displacement is skipped before the first record of every run. The terminal
// program keeps those bytes in the store of field 0 when they fit it; a longer
// displacement is skipped whole and kept nowhere.
void skip_displacement() {
  std::size_t n = static_cast<std::size_t>(width_of(deplacement));
  std::size_t got;
  if (!edition().windowed && n <= LIGNE::limit()) {
    got = read_into(champ[0], n);
  } else {
    champ[0].clear();
    got = skip_bytes(n);
  }
  lc[0] = static_cast<int16_t>(got);
}

}  // namespace

// Store k, holding its field of a record the run has placed, is cut as the run's
// cleaning cut that field, when the run cleans it.
void FixedReader::trim_placed_field(std::size_t k) {
  if (owed_.trims >> k & 1)
    champ[k].truncate(shape_plain_ahead(champ[k].view(), owed_.windowed).size());
}

// The stores of the fields owed past the first `from` take them.
void FixedReader::pay_owed(const FixedFields& taken, std::size_t from) {
  for (std::size_t k = from + 1; k <= owed_.count; ++k) {
    champ[k].assign_padded(taken.field(k));
    if (owed_.placed) trim_placed_field(k);
  }
  owed_.count = std::min(owed_.count, from);
}

void FixedReader::plan() {
  plan_.fields = 0;
  plan_.reach = 2;
  for (int k = 1; k < nbrechamp; ++k) plan_.reach += 2 * static_cast<std::size_t>(width_of(lc[k]));
  if (!fast_records_enabled() || codage_active()) return;
  const int fields = std::min(nbrechamp - 1, edition().field_stores);
  for (int k = 1; k <= fields; ++k) {
    const auto want = static_cast<std::size_t>(width_of(lc[k]));
    if (want > LIGNE::limit()) return;
    plan_.ends[k] = plan_.ends[k - 1] + want;
    plan_.fields = k;
  }
}

// The fields of the record that lie whole in the read buffer before its first control
// byte are taken where they lie: they hold neither a control byte nor a zero byte, and
// read as they lie in either mode. Returns how many, from field 1; their stores get them
// unless owe.
[[gnu::always_inline]] inline int FixedReader::take_plain_fields(bool owe) {
  const int most = plan_.fields;
  if (most == 0) return 0;
  const std::size_t* ends = plan_.ends;
  const std::string_view ahead = pinput->plain_ahead(ends[most]);
  // Counted from the last: a record is mostly plain but for its line end.
  int whole = most;
  while (whole > 0 && ends[whole] > ahead.size()) --whole;
  taken_ = {ahead.data(), ends, static_cast<std::size_t>(whole)};
  taken_refills_ = pinput->refills();
  pinput->take(ends[whole]);
  if (owe) return whole;
  // The copies are made in a loop of their own, which reads each field's end once.
  const char* text = ahead.data();
  std::size_t from = 0;
  for (int k = 1; k <= whole; ++k) {
    const std::size_t to = ends[k];
    champ[k].assign_padded(std::string_view(text + from, to - from));
    from = to;
  }
  return whole;
}

// Most layouts of text records count the line end as a field of one byte, which reads as
// one line feed: on the fast way (a field the layout's plan takes), it is taken as such at
// once when it comes next (CR LF too in text mode).
[[gnu::always_inline]] inline bool FixedReader::line_end_field(int k, std::size_t width) {
  if (width != 1 || k > plan_.fields || !pinput->take_line_end()) return false;
  champ[k].assign_plain(std::string_view("\n", 1));
  return true;
}

std::size_t FixedReader::read(bool first) {
  if (first) {
    skip_displacement();
    plan();
  }
  const int fields = nbrechamp - 1;
  const FixedFields before = taken_;
  // The stores may owe the fields of a record that lies whole in the buffer.
  const bool owe = owed_.on && pinput->bytes_buffered() >= plan_.reach;
  if (!owe && owed_.count) pay_owed(before, 0);
  taken_.count = 0;
  const int taken = take_plain_fields(owe);
  if (owe) {
    // Those of the record before that this one does not take over go into their stores
    // before the plain way reads over them, or the data ends.
    if (owed_.count > static_cast<std::size_t>(taken))
      pay_owed(before, static_cast<std::size_t>(taken));
    owed_.count = static_cast<std::size_t>(taken);
    owed_.placed = false;
  }
  std::size_t total = plan_.ends[taken];
  if (taken > 0) etat = static_cast<int>(total - plan_.ends[taken - 1]);
  for (int k = taken + 1; k <= fields; ++k) {
    std::size_t want = static_cast<std::size_t>(width_of(lc[k]));
    std::size_t got = k > edition().field_stores ? skip_bytes(want)
                      : line_end_field(k, want)  ? 1
                                                 : read_into(champ[k], want);
    etat = static_cast<int>(got);
    total += got;
    // A short field before the last ends the data; the last one is used as it came.
    if (k < fields && got < want) {
      res = false;
      return static_cast<std::size_t>(taken);
    }
  }
  // A record that found no byte at all ends the data too, or a layout with a single
  // field (or none, or only empty ones) would never reach the end of its file.
  res = total > 0;
  return static_cast<std::size_t>(taken);
}

FixedFields FixedReader::in_buffer() const {
  if (!pinput || pinput->refills() != taken_refills_) return {};
  return taken_;
}

void FixedReader::owe(bool on, uint64_t trimmed, bool windowed) {
  if (!on) pay_owed(taken_, 0);
  owed_.on = on;
  owed_.trims = trimmed;
  owed_.windowed = windowed;
}

void FixedReader::placed() {
  owed_.placed = true;
  // A record the stores took as it was read (not owed) has them cut now.
  if (owed_.count == 0)
    for (std::size_t k = 1; k <= taken_.count; ++k) trim_placed_field(k);
}
