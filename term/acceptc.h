#pragma once
#include <string_view>

/// What a Tab does in a field.
enum class TabKey {
  ends,         ///< it ends the field, as every control character does
  first_typed,  ///< typed into the empty field it is the field's character; then it ends it
};

/// The line editor of every screen: reads at most length characters into buffer (which
/// holds length + 1 bytes), echoing them where the cursor stands; DEL (127) erases the
/// last one, a printable key on a full field rings the bell. Ends on any control
/// character or extended key and returns its code (13 Enter, 72 Up, 80 Down, 59 F1,
/// 69 the leave key, ...), a Tab as tab says. With length 0 it reads one menu key. A
/// character of refused rings the bell as one past the field's end does.
int acceptc(char* buffer, int length, std::string_view refused = {}, TabKey tab = TabKey::ends);
/// acceptc going on with the text buffer already holds (what an earlier acceptc of this
/// field read, cut to length): it is echoed again from the cursor, then more keys are
/// read after it, DEL erasing it too.
int acceptc_more(char* buffer, int length, std::string_view refused = {},
                 TabKey tab = TabKey::ends);
/// acceptc_more for a field of `columns` columns that may hold more characters (length):
/// past them it shows the last `columns` of its text, the cursor after them, so that the
/// text scrolls inside the field and the screen around it stays as it is.
int acceptc_scrolling(char* buffer, int length, int columns);
