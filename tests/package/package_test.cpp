// The .deb that cpack makes of this build, as a Debian or Ubuntu user gets it: the files it
// holds and nothing else, its control fields, the programs run from it unpacked, and
// lintian's verdict where lintian is installed.
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/shell_run.h"
#include "tests/support/temp_folder.h"

namespace {

using testsupport::Ran;
using testsupport::shell_run;
using testsupport::slurp;
namespace fs = std::filesystem;

std::string in_quotes(const std::string& path) {
  return "\"" + path + "\"";
}

std::string first_line(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

// The section headers of an ELF file of either class; none when it is no ELF file.
template <typename Ehdr, typename Shdr>
std::vector<Shdr> sections_of(const std::string& bytes) {
  Ehdr h;
  if (bytes.size() < sizeof h) return {};
  std::memcpy(&h, bytes.data(), sizeof h);
  std::vector<Shdr> all(h.e_shnum);
  if (h.e_shentsize != sizeof(Shdr) || h.e_shoff + all.size() * sizeof(Shdr) > bytes.size())
    return {};
  std::memcpy(all.data(), bytes.data() + h.e_shoff, all.size() * sizeof(Shdr));
  return all;
}

// A program keeps its symbol table until it is stripped.
bool has_symbol_table(const std::string& bytes) {
  if (bytes.size() < EI_NIDENT || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0) {
    ADD_FAILURE() << "not an ELF file";
    return true;
  }
  auto symtab = [](const auto& sections) {
    for (const auto& s : sections)
      if (s.sh_type == SHT_SYMTAB) return true;
    return sections.empty();
  };
  return bytes[EI_CLASS] == ELFCLASS64 ? symtab(sections_of<Elf64_Ehdr, Elf64_Shdr>(bytes))
                                       : symtab(sections_of<Elf32_Ehdr, Elf32_Shdr>(bytes));
}

// The package the deb test made from this build (ctest runs it first).
class Package : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    architecture = first_line(shell_run("dpkg --print-architecture").out);
    deb = DEB_FOLDER "/tavu_" TAVU_VERSION "_" + architecture + ".deb";
  }
  void SetUp() override {
    ASSERT_TRUE(fs::is_regular_file(deb)) << deb << " is not there: ctest -R deb makes it";
  }
  static std::string field(const char* name) {
    Ran r = shell_run("dpkg-deb -f " + in_quotes(deb) + " " + name);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out.ends_with('\n') ? r.out.substr(0, r.out.size() - 1) : r.out;
  }
  // The package unpacked into a folder of the test's own.
  static std::string unpacked(const testsupport::TempFolder& into) {
    Ran r = shell_run("dpkg-deb -x " + in_quotes(deb) + " " + in_quotes(into.path()));
    EXPECT_EQ(r.status, 0) << r.err;
    return into.path("usr");
  }
  static std::string gunzipped(const std::string& path) {
    Ran r = shell_run("gzip -dc " + in_quotes(path));
    EXPECT_EQ(r.status, 0) << path << ": " << r.err;
    return r.out;
  }

  static std::string architecture;
  static std::string deb;
};
std::string Package::architecture;
std::string Package::deb;

TEST_F(Package, HoldsTheProgramsTheirPagesTheFormatsAndTheDocsAndNothingElse) {
  Ran listed = shell_run("dpkg-deb -c " + in_quotes(deb));
  ASSERT_EQ(listed.status, 0) << listed.err;
  // Each line: mode, owner, size, date, time, path.
  std::map<std::string, std::string> modes;
  std::istringstream lines(listed.out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string mode, owner, size, date, time, path;
    words >> mode >> owner >> size >> date >> time >> path;
    EXPECT_EQ(owner, "root/root") << line;
    modes[path] = mode;
  }
  const std::string dir = "drwxr-xr-x", program = "-rwxr-xr-x", data = "-rw-r--r--";
  const std::map<std::string, std::string> expected = {
      {"./usr/", dir},
      {"./usr/bin/", dir},
      {"./usr/bin/tavu", program},
      {"./usr/bin/tavuunx", program},
      {"./usr/lib/", dir},
      {"./usr/lib/tavu/", dir},
      {"./usr/lib/tavu/modules/", dir},
      {"./usr/lib/tavu/modules/tavu-pages.so", data},
      {"./usr/share/", dir},
      {"./usr/share/doc/", dir},
      {"./usr/share/doc/tavu/", dir},
      {"./usr/share/doc/tavu/changelog.gz", data},
      {"./usr/share/doc/tavu/copyright", data},
      {"./usr/share/man/", dir},
      {"./usr/share/man/man1/", dir},
      {"./usr/share/man/man1/tavu.1.gz", data},
      {"./usr/share/man/man1/tavuunx.1.gz", data},
      {"./usr/share/tavu/", dir},
      {"./usr/share/tavu/formats.txt", data},
  };
  EXPECT_EQ(modes, expected) << listed.out;
}

TEST_F(Package, ControlFieldsNameTheProjectAndWhatItNeeds) {
  EXPECT_EQ(field("Package"), "tavu");
  EXPECT_EQ(field("Version"), TAVU_VERSION);
  const std::string version = TAVU_VERSION;
  EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << version;
  EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 2) << version;
  EXPECT_EQ(field("Architecture"), architecture);
  EXPECT_FALSE(architecture.empty());
  EXPECT_EQ(field("Section"), "utils");
  EXPECT_EQ(field("Priority"), "optional");
  EXPECT_EQ(field("Recommends"), "glabels-data, fonts-dejavu-core");
  const std::string maintainer = field("Maintainer");
  const size_t address = maintainer.find(" <");
  EXPECT_TRUE(address != std::string::npos && address > 0 && maintainer.ends_with('>') &&
              maintainer.find('@', address) != std::string::npos)
      << maintainer;

  // Worked out by dpkg-shlibdeps from the programs: the C library always, the C++ runtime
  // only when it is not linked into them.
  const std::string depends = field("Depends");
  EXPECT_TRUE(depends.starts_with("libc6 (>= ") ||
              depends.find(", libc6 (>= ") != std::string::npos)
      << depends;
  EXPECT_EQ(depends.find("libstdc++6") == std::string::npos, bool(RUNTIME_LINKED_IN)) << depends;

  // The summary, then the long description, each of its lines one space in.
  const std::string description = field("Description");
  const std::string summary = first_line(description);
  EXPECT_FALSE(summary.empty());
  EXPECT_LT(summary.size(), 80u);
  EXPECT_NE(summary.back(), '.');
  std::string expected_long;
  std::istringstream lines(slurp(PACKAGE_DIR "/description"));
  for (std::string line; std::getline(lines, line);)
    expected_long += "\n " + (line.empty() ? "." : line);
  EXPECT_EQ(description.substr(summary.size()), expected_long);
  for (const char* program : {"tavuunx", "tavu,"})
    EXPECT_NE(description.find(program), std::string::npos) << program;
}

TEST_F(Package, ProgramsRunUnpackedStrippedBesideTheirPagesAndDocs) {
  testsupport::TempFolder into;
  const std::string usr = unpacked(into);
  EXPECT_EQ(shell_run(in_quotes(usr + "/bin/tavuunx") + " --version").out,
            "tavuunx 3.00 (tavu " TAVU_VERSION ")\n");
  EXPECT_EQ(shell_run(in_quotes(usr + "/bin/tavu") + " --version").out,
            "tavu 2.08 (tavu " TAVU_VERSION ")\n");
  for (const char* program : {"/bin/tavuunx", "/bin/tavu"})
    EXPECT_FALSE(has_symbol_table(slurp(usr + program))) << program << " is not stripped";

  EXPECT_EQ(slurp(usr + "/share/tavu/formats.txt"), slurp(EXAMPLES_DIR "/formats.txt"));
  for (const std::string page : {"tavuunx.1", "tavu.1"})
    EXPECT_EQ(gunzipped(usr + "/share/man/man1/" + page + ".gz"), slurp(MAN_DIR "/" + page))
        << page;
  const std::string doc = usr + "/share/doc/tavu/";
  EXPECT_EQ(slurp(doc + "copyright"), slurp(PACKAGE_DIR "/copyright"));
  EXPECT_NE(slurp(doc + "copyright").find("\nUpstream-Contact: " + field("Maintainer") + "\n"),
            std::string::npos);
  EXPECT_TRUE(slurp(doc + "copyright")
                  .starts_with("Format: https://www.debian.org/doc/packaging-manuals/"
                               "copyright-format/1.0/\n"));
  const std::string changelog = gunzipped(doc + "changelog.gz");
  EXPECT_EQ(changelog, slurp(PACKAGE_DIR "/changelog"));
  // Its latest entry is this version's, signed by the package's maintainer.
  EXPECT_TRUE(changelog.starts_with("tavu (" TAVU_VERSION ") ")) << first_line(changelog);
  EXPECT_NE(changelog.find("\n -- " + field("Maintainer") + "  "), std::string::npos);

  // Gzipped with neither a name nor a time in the header, so that the same sources make
  // the same package.
  for (const std::string gz : {"/share/man/man1/tavuunx.1.gz", "/share/man/man1/tavu.1.gz",
                               "/share/doc/tavu/changelog.gz"}) {
    const std::string bytes = slurp(usr + gz);
    ASSERT_GE(bytes.size(), 10u) << gz;
    EXPECT_EQ(bytes[3] & 0x08, 0) << gz << " names its file";
    EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0')) << gz << " has a time";
  }
}

TEST_F(Package, LintianFindsNoErrorNorWarning) {
  if (shell_run("command -v lintian").status != 0) GTEST_SKIP() << "lintian is not installed";
  Ran r = shell_run("lintian --fail-on error,warning " + in_quotes(deb));
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "");
}

}  // namespace
