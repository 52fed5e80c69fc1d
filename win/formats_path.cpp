#include "win/formats_path.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "engine/job/formats.h"

std::string drive, path, file, ext;

void split_program_path(std::string_view program) {
  drive.clear();  // a POSIX path has no drive letter
  std::size_t slash = program.rfind('/');
  std::size_t name_at = slash == std::string_view::npos ? 0 : slash + 1;
  path.assign(program.substr(0, name_at));
  std::string_view name = program.substr(name_at);
  std::size_t dot = name.rfind('.');
  // A leading dot names a hidden file rather than starting an extension.
  if (dot == std::string_view::npos || dot == 0) dot = name.size();
  file.assign(name.substr(0, dot));
  ext.assign(name.substr(dot));
}

std::string program_path(const char* argv0) {
  // The search path could have found the program anywhere: ask the system where the
  // running file really is.
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) return std::string(buf, static_cast<std::size_t>(n));
  std::string given = argv0 ? argv0 : "";
  if (given.find('/') != std::string::npos) return given;
  return "tavu";
}

std::string user_formats_file() {
  // A relative XDG_CONFIG_HOME is to be ignored, as the base folder rules say.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return std::string(config) + "/tavu/formats.txt";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.config/tavu/formats.txt";
  return "";
}

void build_format_name(const char* argv0) {
  split_program_path(program_path(argv0));
  const std::string beside = drive + path + "formats" + ".txt";
  own_format_name = user_formats_file();
  // Installed, the program lies in bin/ and its bundled formats in share/tavu/ beside it.
  const std::string installed = drive + path + "../share/tavu/formats.txt";
  format_name = beside;  // where the first format goes when there is none anywhere
  for (const std::string& place : {beside, own_format_name, installed}) {
    if (!place.empty() && access(place.c_str(), F_OK) == 0) {
      format_name = place;
      break;
    }
  }
}
