#pragma once
// Cleaning of the texts that go on the labels: each field of a record is cleaned before
// the printing run lays it out, the way the edition in force does it.
#include "engine/ligne.h"
#include "text/clean_text.h"

/// Cleans a field store by the rule of the edition in force: rts then rctrl in the
/// terminal edition, strip_controls_and_trailing_blanks in the windowed edition.
void clean_field(LIGNE& field);
/// The same with the edition's choice taken beforehand (windowed: the windowed rule), for
/// the printing run, which cleans every field of every label.
void clean_field(LIGNE& field, bool windowed);
/// The same for a field the caller knows holds no control character: only its trailing
/// blanks can go, so nothing else is looked at.
inline void clean_plain_field(LIGNE& field, bool windowed);
/// The length a text with no control character keeps when cleaned, as clean_plain_field
/// would leave it in a store.
inline std::size_t plain_field_length(const char* text, std::size_t n, bool windowed) {
  return windowed ? trim_trailing_blanks_n(text, n) : rts_n(text, n);
}

inline void clean_plain_field(LIGNE& field, bool windowed) {
  field.truncate(plain_field_length(field.c_str(), field.size(), windowed));
}
