/*
 * Turns the command line into job settings in two passes over the same words: long options first,
 * then the short options that take a value, matched through a table of setters. Results go into
 * shared globals, cleared at the start, so the encoding can be applied only after the words are
 * read.
 */
#include "term/cmdline.h"

#include <cstdio>
#include <string_view>

#include "engine/charsets/encoding.h"
#include "engine/core/number.h"
#include "engine/job/job.h"
#include "engine/job/long_options.h"

namespace {

// The options that take the word after them as their value.
struct ValueOption {
  std::string_view word;
  void (*take)(const char* value);
};
const ValueOption kValueOptions[] = {
    {"-l", [](const char* v) { inifile = v; }},
    {"-f", [](const char* v) { formatfile = v; }},
    {"-e", [](const char* v) { writefile = v; }},
    {"-d",
     [](const char* v) {
       deplacement = read_int16(v);
       // Set whatever number was read, so "-d 0" counts as given too.
       deplacement_named = true;
     }},
    {"-i", [](const char* v) { input_override = v; }},
    {"-o", [](const char* v) { output_override = v; }},
    {"-c", [](const char* v) { codage_option = v; }},
};

}  // namespace

std::optional<RefusedWord> read_command_line(int argc, char** argv) {
  formatfile.reset();
  inifile.reset();
  writefile.reset();
  input_override.reset();
  output_override.reset();
  codage_option.reset();
  std::optional<RefusedWord> refused;
  for (int i = 1; i < argc; ++i) {
    const LongWord w = take_long_option(argv[i]);
    if ((w == LongWord::refused || w == LongWord::unknown) && !refused)
      refused = RefusedWord{argv[i], w};
  }
  // Later stores overwrite earlier ones: with "-f a -f b", b is stored first, then a replaces it.
  for (int i = argc; i >= 1; --i) {
    if (i >= argc) continue;  // the last word has no value after it
    for (const ValueOption& o : kValueOptions)
      if (argv[i - 1] == o.word) o.take(argv[i]);
  }
  return refused;
}

bool apply_codage_option() {
  std::string why;
  // Without the option, set_codage is not called and the job's encoding stays as it was.
  if (!codage_option || set_codage(*codage_option, why)) return true;
  std::fprintf(stderr, "%s\n", why.c_str());
  return false;
}
