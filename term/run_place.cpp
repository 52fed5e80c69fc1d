#include "term/run_place.h"

#include <cstdio>

#include "console/screen_charset.h"
#include "engine/core/number.h"
#include "engine/job/job.h"
#include "engine/run/output.h"
#include "engine/settings/settings.h"
#include "term/acceptc.h"
#include "term/term_screen.h"

namespace {
constexpr int kRow = 8, kColumn = 3;
constexpr int kCountLength = 5;
}  // namespace

void TerminalPlace::show(std::string_view text) {
  if (!batch_) pos(kRow, kColumn);
  out(text);
  std::fflush(stdout);
}

std::optional<int16_t> TerminalPlace::ask_count() {
  if (batch_) {
    Lookup found = read_inifile(*inifile, "execution", "nombre");
    if (!found.opened()) {
      report_error("Erreur ouverture fichier BATCH", found.error);
      return std::nullopt;
    }
    return read_int16(found.value.value_or(""));
  }
  // The blanks wipe an answer refused before, so the new one is typed on a clean field.
  pos(kRow, kColumn);
  out("Nombres :      ");
  pos(kRow, kColumn + 10);
  char answer[kCountLength + 1];
  acceptc(answer, kCountLength);
  return read_int16(answer);
}

void TerminalPlace::report(std::string_view text) {
  // The text may name a field as the presentation holds it (a refused option).
  if (batch_)
    report_failure(text);
  else
    show(console::visible(text));
}

void TerminalPlace::pass_on(std::string_view line) {
  if (batch_) {
    report_failure(line);
    return;
  }
  // One cut short would give the user a wrong job number.
  constexpr std::size_t kRoom = 80 - kColumn;
  if (line.size() > kRoom) return;
  pos(kRow + 1, kColumn);
  out(console::visible(line));
  std::fflush(stdout);
}

void TerminalPlace::output_failed(int err) {
  report_reason("Erreur sortie ...:", output_failure_reason(err));
}

int run_terminal(bool batch) {
  TerminalPlace place(batch);
  return execution(place, {.argument = std::nullopt, .last = save_settings});
}
