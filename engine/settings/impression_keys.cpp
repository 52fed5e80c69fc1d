/*
 * Hands the [impression] values one by one to the page options' own setter, stopping at the first
 * failed lookup or refused value.
 */
#include "engine/settings/impression_keys.h"

#include <cstdio>

#include "engine/job/page_setup.h"
#include "engine/settings/job_keys.h"

bool load_impression_keys() {
  for (const PageOption& o : page_option_table()) {
    std::string value;
    if (!settings_lookup("impression", o.key, value)) return false;
    // A missing key also comes back empty, and leaves its option alone.
    if (value.empty()) continue;
    if (const std::string why = set_page_option(o.key, value, PageSource::settings); !why.empty()) {
      std::fprintf(stderr, "%s\n", why.c_str());
      return false;
    }
  }
  return true;
}

std::string impression_section() {
  const std::string lines = page_settings_lines();
  return lines.empty() ? "" : "\n[impression]\n" + lines;
}
