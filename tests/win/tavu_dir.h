#pragma once
// A folder of its own for one run of tavu: tavu keeps its formats file beside itself, so
// each test runs a copy of the program from a fresh folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/terminal_session.h"

namespace tavutest {

/// A fresh folder holding a copy of tavu and, when given, its formats.txt.
class TavuDir {
 public:
  explicit TavuDir(const std::optional<std::string>& formats = std::nullopt);
  ~TavuDir();
  TavuDir(const TavuDir&) = delete;
  TavuDir& operator=(const TavuDir&) = delete;

  /// The copy of the program.
  std::string program() const { return (dir / "tavu").string(); }
  /// Path of a file in the folder.
  std::string at(const std::string& name) const { return (dir / name).string(); }
  /// Writes a file in the folder, bytes as given.
  void write(const std::string& name, const std::string& bytes) const;
  /// The bytes of a file in the folder; none when it does not exist.
  std::optional<std::string> read(const std::string& name) const;
  /// A launch of the copy with the folder as working directory.
  testsupport::Launch launch(std::vector<std::string> args = {}) const;

  std::filesystem::path dir;  ///< the folder
};

/// The bytes of a file of tests/fixtures/win.
std::string fixture(const std::string& name);

/// Text as the terminal shows it: CP437 bytes of the program's texts turned into UTF-8.
std::string utf8(const std::string& cp437);

/// Waits until tavu's main menu is drawn and waiting, the highlight on row (0 = Aide).
testing::AssertionResult menu_ready(testsupport::TerminalSession& t, int row = 1);

/// Alt+F from the main menu, until the formats chooser is drawn.
testing::AssertionResult open_chooser(testsupport::TerminalSession& t);

/// The menu row whose item is lit (light grey background), -1 when none.
int lit_row(const testsupport::TerminalSession& t);

/// Alt + letter as a terminal sends it: Escape, then the letter.
std::string alt(char letter);

/// Types text, then Enter.
void enter(testsupport::TerminalSession& t, const std::string& text);

/// The formats chooser's title as the terminal shows it.
extern const std::string kChooser;
/// The main menu's Execution row.
inline constexpr const char* kExecutionRow = "\u2551 Ex\u00e9cution          \u2551";

/// From the main menu: the chooser's first format, then the files window with input (and
/// the delimiter ";" when there is one) and output; until the menu is back.
testing::AssertionResult format_and_files(testsupport::TerminalSession& t, const std::string& input,
                                          const std::string& output = "sortie.prn");

}  // namespace tavutest
