#pragma once
// What the end-to-end tests of tavuunx's screens share: a folder of their own for the
// program to work in, and the moves through the main menu.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tests/support/terminal_session.h"

namespace screens {

/// A fresh folder, removed with everything in it at the end of the test.
using Folder = testsupport::TempFolder;

/// tavuunx started in folder with the given words after its name. The user's own formats
/// file would be read when the folder has none: the folder holds the user's settings too.
inline testsupport::Launch in(const Folder& folder, std::vector<std::string> args = {}) {
  testsupport::Launch l;
  l.cwd = folder.path();
  l.args = std::move(args);
  l.env = {{"XDG_CONFIG_HOME", folder.path(".config")}};
  return l;
}

/// The menu's bottom line: the whole menu is drawn.
inline constexpr const char* kMenuBottom = "#+++++++++++++++++++++$";

/// The row the menu's mark stands on, 0 when there is none or more than one.
inline int mark_row(const testsupport::TerminalSession& t) {
  int found = 0;
  for (int r = 2; r <= 7; ++r)
    if (t.cell_char(r, 3) == U'>') found = found ? -1 : r;
  return found > 0 ? found : 0;
}

/// Waits until the menu is drawn with its mark on row.
inline testing::AssertionResult menu_at(testsupport::TerminalSession& t, int row) {
  return t.wait_until([&] { return t.row(9).rfind(kMenuBottom, 0) == 0 && mark_row(t) == row; },
                      "the menu with its mark on row " + std::to_string(row));
}

/// Waits until the cursor stands at row, col.
inline testing::AssertionResult cursor_at(testsupport::TerminalSession& t, int row, int col) {
  return t.wait_until(
      [&] {
        return t.cursor() == std::pair{row, col};
      },
      "the cursor at " + std::to_string(row) + "," + std::to_string(col));
}

/// From the menu with its mark on row from, chooses the entry of row to.
inline testing::AssertionResult choose(testsupport::TerminalSession& t, int from, int to) {
  if (auto shown = menu_at(t, from); !shown) return shown;
  if (to < from) t.press("Up", from - to);
  if (to > from) t.press("Down", to - from);
  if (auto moved = menu_at(t, to); !moved) return moved;
  t.press("Enter");
  return testing::AssertionSuccess();
}

/// Menu rows.
enum Row { AIDE = 2, FORMATS, FICHIERS, PRESENTATION, EXECUTION, QUITTER };

/// From the menu with its mark on Formats: the chooser's first format, until the menu is
/// back with its mark on fIchiers.
inline testing::AssertionResult pick_first_format(testsupport::TerminalSession& t) {
  if (auto c = choose(t, FORMATS, FORMATS); !c) return c;
  if (auto shown = t.wait_for_text_at(5, 3, ">"); !shown) return shown;
  t.press("Down");
  if (auto moved = t.wait_for_text_at(6, 3, ">"); !moved) return moved;
  t.press("Enter");
  return menu_at(t, FICHIERS);
}

/// A line of formats.txt in the writer's layout (CR LF line end).
inline std::string format_line(const std::string& name, int across, int width, int height,
                               int margin, int hgap, int vgap, int rows, int align,
                               const std::string& before = "", const std::string& after = "") {
  char text[512];
  std::snprintf(text, sizeof text, "%-30.30s;%4d;%4d;%4d;%4d;%4d;%4d;%4d;%4d;%s;%s;\r\n",
                name.c_str(), across, width, height, margin, hgap, vgap, rows, align,
                before.c_str(), after.c_str());
  return text;
}

/// Types text into a field and waits until the cursor has moved past it (so that every
/// character was read), from row, col.
inline testing::AssertionResult type_at(testsupport::TerminalSession& t, int row, int col,
                                        const std::string& text) {
  if (auto ready = cursor_at(t, row, col); !ready) return ready;
  t.send(text);
  return cursor_at(t, row, col + static_cast<int>(text.size()));
}

/// Types text into the field at row, col, then ends it with key.
inline testing::AssertionResult fill(testsupport::TerminalSession& t, int row, int col,
                                     const std::string& text, const char* key = "Enter") {
  if (auto typed = type_at(t, row, col, text); !typed) return typed;
  t.press(key);
  return testing::AssertionSuccess();
}

/// From the menu at its start: the Formats step chooses the first format of formats.txt,
/// the fIchiers step makes the job a screen job printed to output.
inline testing::AssertionResult screen_labels_of_the_first_format(testsupport::TerminalSession& t,
                                                                  const std::string& output) {
  if (auto chosen = choose(t, FORMATS, FORMATS); !chosen) return chosen;
  if (auto shown = t.wait_for_text_at(5, 3, ">"); !shown) return shown;
  t.press("Down");
  if (auto moved = t.wait_for_text_at(6, 3, ">"); !moved) return moved;
  t.press("Enter");
  if (auto chosen = choose(t, FICHIERS, FICHIERS); !chosen) return chosen;
  if (auto typed = fill(t, 6, 23, ""); !typed) return typed;
  return fill(t, 7, 23, output);
}

/// Quits from the menu with its mark on row, and waits for the end.
inline testing::AssertionResult quit(testsupport::TerminalSession& t, int row) {
  if (auto chosen = choose(t, row, QUITTER); !chosen) return chosen;
  if (auto ended = t.wait_for_exit(); !ended) return ended;
  return t.exited_with(0);
}

}  // namespace screens
