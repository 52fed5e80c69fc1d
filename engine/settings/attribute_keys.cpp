#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/edition.h"
#include "engine/core/number.h"
#include "engine/job/control.h"
#include "engine/job/job.h"
#include "engine/records/field_stores.h"
#include "engine/settings/job_keys.h"
#include "engine/settings/settings.h"

namespace {

constexpr std::string_view kOn = "activation", kOff = "desactivation";

// An attribute string is written with an escape for each control byte, four times as long
// as the bytes it stands for: its lines are read whole, not in the 99-character pieces of
// the older keys, so that whatever was loaded is written and loaded back the same.
constexpr std::size_t kLongestLine = 1 << 16;

// Numbers past the last field store are never printed: a label has no such line or field.
// (A spreadsheet export has more stores than the edition's other data.)
int last_printable() {
  const int stores = field_stores();
  return stores < edition().attr_count - 1 ? stores : edition().attr_count - 1;
}

std::string number_key(std::string_view name, int n) {
  // Numbers run from 0 to 98: two digits each.
  return std::string(name) + static_cast<char>('0' + n / 10 % 10) + static_cast<char>('0' + n % 10);
}

// The attribute number a key names after name ("activation07": 7); none for another key.
std::optional<int> numbered(std::string_view key, std::string_view name) {
  if (!key.starts_with(name) || key.size() != name.size() + 2) return std::nullopt;
  const std::string_view digits = key.substr(name.size());
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  return read_int16(digits);
}

// The text of an attribute string: none is an empty value, and a string that is there but
// holds nothing (an escaped zero byte ended it) the escape of that zero, which reads back
// as the same empty string.
std::string attribute_text(const std::optional<std::string>& bytes) {
  if (!bytes) return {};
  return bytes->empty() ? "\\000" : spec_to_char(*bytes);
}

}  // namespace

std::string attribute_lines() {
  std::string text;
  for (int n = 0; n <= last_printable(); ++n) {
    if (!attribute_on(n, edition().windowed)) continue;
    text += number_key(kOn, n) + "=" + attribute_text(avtchamp[n]) + "\n";
    text += number_key(kOff, n) + "=" + attribute_text(aprchamp[n]) + "\n";
  }
  return text;
}

bool load_attribute_keys() {
  // As with every other key, the first line of a key is the one that counts.
  bool taken[2][NATTR] = {};
  const int err = walk_section(
      settings_source(), "presentation",
      [&](std::string_view line) {
        const std::optional<KeyLine> k = key_line(line);
        if (!k || !k->value) return false;
        for (int s = 0; s < 2; ++s) {
          const std::optional<int> n = numbered(k->key, s == 0 ? kOn : kOff);
          if (!n || *n > last_printable() || taken[s][*n]) continue;
          taken[s][*n] = true;
          attr[*n] = '1';
          (s == 0 ? avtchamp : aprchamp)[*n] = char_to_spec(*k->value);
        }
        return false;
      },
      kLongestLine);
  if (err) report_error("Erreur ouverture fichier BATCH", err);
  return err == 0;
}
