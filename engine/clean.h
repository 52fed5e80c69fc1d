#pragma once
// Cleaning of the texts that go on the labels: each field of a record is cleaned before
// the printing run lays it out, the way the edition in force does it.
#include "engine/ligne.h"

/// Removes trailing blanks (code 32 only) in place, never looking at the first
/// character: a text of blanks keeps one, an empty text stays empty.
void rts(char* text);

/// Removes control characters in place: a carriage return becomes a blank, every other
/// code 0..31 and 127 is dropped, codes 128..255 stay.
void rctrl(char* text);

/// The windowed edition's cleaning (its kit's stpcvt with option 132): control
/// characters removed first, carriage returns, line feeds and tabs included, then every
/// trailing blank.
void strip_controls_and_trailing_blanks(char* text);

/// Cleans a field store by the rule of the edition in force: rts then rctrl in the
/// terminal edition, strip_controls_and_trailing_blanks in the windowed edition.
void clean_field(LIGNE& field);
/// The same with the edition's choice taken beforehand (windowed: the windowed rule), for
/// the printing run, which cleans every field of every label.
void clean_field(LIGNE& field, bool windowed);
