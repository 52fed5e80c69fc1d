// Settings files as anyone may have written them: every lookup must stay inside its
// line, loading must leave a job the stores can hold, a job written back and loaded
// again must come back the same, and a write that fails on the way must leave the old
// file whole, with no temporary file beside it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/edition.h"
#include "engine/files/textfile.h"
#include "engine/job/formats.h"
#include "engine/job/job.h"
#include "engine/job/options.h"
#include "engine/settings/settings.h"
#include "fuzz/support.h"

namespace {

// The data and layout files a settings file may name, in the folder the lookups run in.
void prepare_folder() {
  fuzz::write_file("adresses.txt", "Marie;12 rue;75011;PARIS;\r\nJean;3 place;69002;LYON;\r\n");
  fuzz::write_file("fixe.dat", std::string(55, 'x') + "\r\n" + std::string(40, 'y'));
  fuzz::write_file("format.def", "10;17;8;20;\r\n");
}

// Runs one input inside the work folder, where its settings file's relative names
// lead, and comes back, so that libFuzzer's own relative paths keep working.
class InWorkFolder {
 public:
  InWorkFolder() : home_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    static bool prepared = false;
    if (home_ < 0 || ::chdir(fuzz::work_dir().c_str()) != 0)
      fuzz::fail("cannot enter the work folder");
    if (!prepared) prepare_folder();
    prepared = true;
  }
  ~InWorkFolder() {
    if (::fchdir(home_) != 0) fuzz::fail("cannot come back from the work folder");
    ::close(home_);
  }

 private:
  int home_;
};

// A carriage return that ends a value cannot come back from a settings file: before the
// line end it reads as the line end of a file written on another system.
std::string without_final_cr(std::string_view text) {
  while (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  return std::string(text);
}

// Everything loading puts into the job state, as one text.
std::string job_state() {
  auto text = [](std::string_view t) { return without_final_cr(t) + '\n'; };
  std::string s = text(libelle[0]) + text(avtpagimp[0]) + text(aprpagimp[0]);
  for (const int16_t* v :
       {etilar, maxcareti, maxligeti, marge, maxintetihor, maxintetiver, maxetipag, maxpagcad})
    s += std::to_string(v[0]) + ';';
  s += '\n' + text(inputfile) + text(outputfile) + std::to_string(ALECRAN) + std::to_string(FIXED) +
       '\n';
  if (!ALECRAN && !FIXED) s += text(delimiteur.value_or("(none)"));
  for (int i = 1; i < NPLACE; ++i) s += text(place[i].view()) + text(champ[i].view());
  // The layout file and the displacement serve fixed records only, and only those are saved.
  if (FIXED) s += text(formatfile.value_or("(none)")) + std::to_string(deplacement) + '\n';
  // Attribute strings hold any byte but zero, and come back exactly.
  for (int n = 0; n < NATTR; ++n)
    if (attr[n])
      s += std::to_string(n) + '=' + avtchamp[n].value_or("(none)") + '\n' +
           aprchamp[n].value_or("(none)") + '\n';
  return s;
}

void check_lookup(std::string_view section, std::string_view key) {
  Lookup found = read_inifile("job.ini", section, key);
  if (!found.opened()) fuzz::fail("the settings file did not open");
  if (nom_zone.size() > 99) fuzz::fail("a line piece longer than 99 characters");
  if (found.value && (found.value->empty() || found.value->size() > 98))
    fuzz::fail("a value empty or longer than its line");
}

std::size_t files_in_folder() {
  std::size_t n = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(".")) ++n;
  return n;
}

int one_input(const uint8_t* data, std::size_t size) {
  fuzz::Bytes in(data, size);
  const uint8_t flags = in.byte();
  const uint8_t fault = in.byte();
  std::string_view section = in.until('\n'), key = in.until('\n');
  fuzz::write_file("job.ini", in.rest());
  set_edition(terminal_edition);
  reset_state();
  check_lookup(section, key);
  check_lookup("format", "marge");

  inifile = "job.ini";
  if (flags & 1) formatfile = "format.def";
  if (load_settings() != Loaded::ready) {
    reset_state();
    return 0;
  }
  const std::string loaded = job_state();
  if (!(flags & 2)) {
    reset_state();
    return 0;
  }

  // Written back with -e and loaded again with -l: the same job.
  const std::size_t before = files_in_folder() + (std::filesystem::exists("back.ini") ? 0 : 1);
  fuzz::write_file("back.ini", "old");
  writefile = "back.ini";
  const bool faulty = flags & 4;
  if (faulty) textfile::inject_fault(1 + fault % 12, flags & 8);
  // A screen job saves the count of labels asked for, each of which its copies repeat:
  // 7 asked, printed that many times over.
  const long printed = ALECRAN ? 7 * job_options.copies : 7;
  const bool written = write_settings(printed);
  textfile::clear_faults();
  if (files_in_folder() != before) fuzz::fail("a temporary file was left beside back.ini");
  if (!written) {
    if (!faulty) fuzz::fail("writing failed with no failure injected");
    if (fuzz::read_file("back.ini") != "old") fuzz::fail("a failed write changed the old file");
    reset_state();
    return 0;
  }
  const std::optional<std::string> layout = formatfile;
  reset_state();
  inifile = "back.ini";
  formatfile = layout;
  if (load_settings() != Loaded::ready) fuzz::fail("a written settings file did not load");
  if (job_state() != loaded) fuzz::fail("a job written and loaded again came back changed");
  Lookup count = read_inifile("back.ini", "execution", "nombre");
  if (!count.value || *count.value != "7") fuzz::fail("nombre not written");
  reset_state();
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  InWorkFolder here;
  return one_input(data, size);
}
