#include "engine/job/formats_lookup.h"

#include <unistd.h>

#include <cstdlib>

#include "engine/job/formats.h"

std::string user_formats_file() {
  // A relative XDG_CONFIG_HOME is to be ignored, as the base folder rules say.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return std::string(config) + "/tavu/formats.txt";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.config/tavu/formats.txt";
  return "";
}

std::string installed_formats_file(const std::string& program_folder) {
  // Installed, the programs lie in bin/ and their bundled formats in share/tavu/ beside
  // it, wherever the prefix is.
  return program_folder + "../share/tavu/formats.txt";
}

void find_formats_file(const std::string& first, const std::string& program_folder) {
  format_name = first;
  for (const std::string& place :
       {first, user_formats_file(), installed_formats_file(program_folder)}) {
    if (!place.empty() && ::access(place.c_str(), F_OK) == 0) {
      format_name = place;
      return;
    }
  }
}
