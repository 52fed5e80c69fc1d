#pragma once
// The one rule that shapes a field's text for a label: the edition's cleaning (the
// terminal edition's, or the windowed edition's, chosen once per run as the template's
// argument). Every way of building a label, and every store a run fills from where a
// record lies, asks it; no other code shapes a field's text.
#include <string_view>

#include "engine/core/ligne.h"
#include "engine/job/clean.h"

template <bool windowed>
struct FieldRule {
  /// A text that holds no control byte (a field taken where it lies), as the rule leaves it.
  [[gnu::always_inline]] static std::string_view plain(std::string_view text) {
    return text.substr(0, plain_field_length(text.data(), text.size(), windowed));
  }
  /// The same for a text followed by LIGNE::kReadAhead bytes that may be read (a line's
  /// text, the read buffer's), measured in one step when it is short.
  [[gnu::always_inline]] static std::string_view plain_ahead(std::string_view text) {
    return text.substr(0, plain_field_length_ahead(text.data(), text.size(), windowed));
  }
  /// A store as the rule leaves it, cleaned in place; plain: it holds no control byte, so
  /// only its trailing blanks can go.
  [[gnu::always_inline]] static std::string_view store(LIGNE& text, bool plain) {
    if (plain)
      clean_plain_field(text, windowed);
    else
      clean_field(text, windowed);
    return text.view();
  }
};

/// FieldRule<windowed>::store, for a caller that has the edition's choice as a value.
inline std::string_view shape_store(LIGNE& text, bool plain, bool windowed) {
  return windowed ? FieldRule<true>::store(text, plain) : FieldRule<false>::store(text, plain);
}
/// FieldRule<windowed>::plain_ahead, for a caller that has the edition's choice as a value.
inline std::string_view shape_plain_ahead(std::string_view text, bool windowed) {
  return windowed ? FieldRule<true>::plain_ahead(text) : FieldRule<false>::plain_ahead(text);
}
