/*
 * Writes and reads back the layout file name and the displacement of a fixed-record job.
 */
#include <string>

#include "engine/core/number.h"
#include "engine/job/job.h"
#include "engine/settings/job_keys.h"

std::string layout_lines() {
  if (!FIXED || !formatfile) return "";
  return "fichier_format=" + *formatfile + "\ndeplacement=" + std::to_string(deplacement) + "\n";
}

bool load_layout_keys() {
  std::string layout, displacement;
  // Both lookups finish before either assignment, so a failed read leaves formatfile and
  // deplacement as they were.
  if (!settings_lookup("fichiers", "fichier_format", layout) ||
      !settings_lookup("fichiers", "deplacement", displacement))
    return false;
  if (!formatfile && !layout.empty()) formatfile = layout;
  if (!deplacement_named && !displacement.empty()) deplacement = read_int16(displacement);
  return true;
}
