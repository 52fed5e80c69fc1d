#include "win/formats_path.h"

#include "engine/files/paths.h"
#include "engine/job/formats.h"
#include "engine/job/formats_lookup.h"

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

void build_format_name(const char* argv0) {
  split_program_path(textfile::program_path(argv0, "tavu"));
  own_format_name = user_formats_file();
  find_formats_file(drive + path + "formats" + ".txt", drive + path);
}
