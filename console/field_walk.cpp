/*
 * Each field's ending key decides the next step.
 */
#include "console/field_walk.h"

#include "console/keydecoder.h"

namespace console {

bool walk_fields(int count, const std::function<int(int field)>& type, const FormKeys& keys) {
  int field = 1;
  while (field <= count) {
    const int key = type(field);
    if (key == keys.leave) return false;
    if (key == ext::f1 && keys.on_f1) keys.on_f1();
    // Up in field 3 gives 2; in field 1 it advances like other keys.
    field += key == ext::up && field > 1 ? -1 : 1;
  }
  return true;
}

}  // namespace console
