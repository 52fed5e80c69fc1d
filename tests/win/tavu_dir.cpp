/*
 * Gives a test a temporary folder with its own copy of the program and, on request, a formats
 * file, then drives the menu from there. launch() prepares a session that runs in the folder, and
 * the folder goes when the TavuDir does. The helpers send keys to a running session and wait for
 * what the screen must then show. menu_ready() comes first, since format_and_files() starts with
 * an Enter that acts on the lit item.
 */
#include "tests/win/tavu_dir.h"

#include <stdlib.h>

#include <fstream>

#include "tests/support/file_bytes.h"

namespace fs = std::filesystem;

namespace tavutest {

TavuDir::TavuDir(const std::optional<std::string>& formats) {
  std::string pattern = (fs::temp_directory_path() / "tavu-test-XXXXXX").string();
  // mkdtemp() writes the chosen name over the X's in pattern, so dir is set after it.
  if (!mkdtemp(pattern.data())) ADD_FAILURE() << "no temporary folder";
  dir = pattern;
  fs::copy_file(TAVU_PATH, dir / "tavu");
  if (formats) write("formats.txt", *formats);
}

TavuDir::~TavuDir() {
  std::error_code ec;
  // The overload with ec reports a file error there instead of throwing it out of a destructor,
  // which would end the test program.
  fs::remove_all(dir, ec);
}

void TavuDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(dir / name, std::ios::binary);
  out << bytes;
}

std::optional<std::string> TavuDir::read(const std::string& name) const {
  return testsupport::file_bytes(dir / name);
}

testsupport::Launch TavuDir::launch(std::vector<std::string> args) const {
  testsupport::Launch l;
  l.args = std::move(args);
  l.cwd = dir.string();
  // The user's own formats file would be found when there is none beside the program.
  l.env = {{"XDG_CONFIG_HOME", (dir / "config").string()}};
  return l;
}

std::string fixture(const std::string& name) {
  std::optional<std::string> bytes =
      testsupport::file_bytes(std::string(FIXTURES_DIR) + "/win/" + name);
  EXPECT_TRUE(bytes) << name;
  return bytes.value_or("");
}

std::string utf8(const std::string& cp437) {
  std::string out;
  // The unsigned type matters: as a signed char 0x82 would be -126 and miss case 130. With it,
  // pr\x82 becomes pr and the two bytes c3 a9.
  for (unsigned char c : cp437) {
    const char* u = nullptr;
    switch (c) {
      case 130:
        u = "\xc3\xa9";
        break;  // e acute
      case 133:
        u = "\xc3\xa0";
        break;  // a grave
      case 136:
        u = "\xc3\xaa";
        break;  // e circumflex
      case 138:
        u = "\xc3\xa8";
        break;  // e grave
      case 140:
        u = "\xc3\xae";
        break;  // i circumflex
      default:
        break;
    }
    if (u)
      out += u;
    else
      out += static_cast<char>(c);
  }
  return out;
}

int lit_row(const testsupport::TerminalSession& t) {
  // -1 means no row lit and -2 two lit at once, so a wait for a given row goes on in both cases.
  int found = -1;
  for (int row = 0; row < 10; ++row)
    if (t.bg(row + 2, 3) == testsupport::indexed(7)) found = found < 0 ? row : -2;
  return found;
}

testing::AssertionResult menu_ready(testsupport::TerminalSession& t, int row) {
  auto shown = t.wait_for_text_at(1, 1, "\u2554");
  if (!shown) return shown;
  return t.wait_until([&] { return lit_row(t) == row; }, "the main menu lit on its row");
}

std::string alt(char letter) {
  return std::string("\x1b") + letter;
}

void enter(testsupport::TerminalSession& t, const std::string& text) {
  t.send(text);
  t.press("Enter");
}

const std::string kChooser = utf8(
    "Formats pr\x82"
    "d\x82"
    "finis");

testing::AssertionResult open_chooser(testsupport::TerminalSession& t) {
  t.send(alt('f'));
  return t.wait_for_text(kChooser);
}

testing::AssertionResult format_and_files(testsupport::TerminalSession& t, const std::string& input,
                                          const std::string& output) {
  t.press("Enter");
  if (auto c = t.wait_for_text(kChooser); !c) return c;
  t.press("Down");
  t.press("Enter");
  // Rows 5 and 6 of the menu lie under the open windows, so seeing them again means that the
  // chooser, and later the files window, has closed.
  if (auto m = t.wait_for_row(5, "\u2551 Pr\u00e9sentation       \u2551"); !m) return m;
  t.send(alt('i'));
  if (auto f = t.wait_for_text(" Fichiers "); !f) return f;
  enter(t, input);
  // An empty input name skips the delimiter question; otherwise the cursor at row 6, column 63
  // shows that the question is there.
  if (!input.empty()) {
    if (auto d = t.wait_until([&] { return t.cursor() == std::pair{6, 63}; }, "delimiter"); !d)
      return d;
    enter(t, ";");
  }
  enter(t, output);
  return t.wait_for_row(6, kExecutionRow);
}

}  // namespace tavutest
