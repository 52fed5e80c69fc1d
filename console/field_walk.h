#pragma once
// How the forms of both programs move between their fields: Up goes back a field, the
// leave key abandons the form, F1 opens the dialog of attributes, any other key goes on.
// The programs differ only in the code their leave key reads as, so that code is theirs
// to give.
#include <functional>

namespace console {

/// What a form does besides going from field to field.
struct FormKeys {
  int leave = -1;                    ///< the key that abandons the form; -1 when none does
  std::function<void()> on_f1 = {};  ///< the dialog F1 opens first; none: F1 goes on
};

/// Walks the fields 1 to count of a form: type(k) takes field k and returns the key that
/// ended it. Up (extended code 72) goes back a field, never before the first. Returns
/// false as soon as the form is abandoned, true once its last field is passed.
bool walk_fields(int count, const std::function<int(int field)>& type, const FormKeys& keys = {});

}  // namespace console
