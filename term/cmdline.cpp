#include "term/cmdline.h"

#include <cstring>

#include "engine/job.h"
#include "engine/number.h"

void read_command_line(int argc, char** argv) {
  formatfile.reset();
  inifile.reset();
  writefile.reset();
  for (int i = argc; i >= 1; --i) {
    if (i >= argc) continue;  // the last word has no value after it
    const char* option = argv[i - 1];
    const char* value = argv[i];
    if (std::strcmp(option, "-l") == 0)
      inifile = value;
    else if (std::strcmp(option, "-f") == 0)
      formatfile = value;
    else if (std::strcmp(option, "-e") == 0)
      writefile = value;
    else if (std::strcmp(option, "-d") == 0)
      deplacement = read_int16(value);
  }
}
