#pragma once
// Where the printing run of tavu talks to the user: row 8, column 1 of the main menu's
// window.
#include "engine/run/run.h"

struct MENU;

/// The printing run's message place in the main menu's window.
class MenuMessagePlace : public MessagePlace {
 public:
  /// The place in the window of menu, tavu's main menu, shown on device dev.
  MenuMessagePlace(MENU* menu, int dev) : menu_(menu), dev_(dev) {}
  /// Writes text at row 8, column 1 of the menu window.
  void show(std::string_view text) override;
  /// Shows "Nombres :" and reads an answer of at most 4 characters after it.
  std::optional<int16_t> ask_count() override;
  /// Someone is at the keyboard: a refused count is asked again.
  bool interactive() const override { return true; }
  /// Shows "Erreur sortie ..." at the message place.
  void output_failed(int err) override;
  /// Says why the job's options were refused in a window under the menu, until a key.
  void refuse(std::string_view text) override;
  /// Writes the spooler's line on the row under the message place, when it fits there.
  void pass_on(std::string_view line) override;

 private:
  void go_to(int col) const;
  MENU* menu_;
  int dev_;
};
