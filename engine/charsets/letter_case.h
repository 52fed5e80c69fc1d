#pragma once
// Letter case, for comparing names (the header's field names with those a presentation
// line gives): the simple case folding of Unicode (one character for one) for the Latin,
// Greek and Cyrillic scripts, so that PRÉNOM, Prénom and prénom, ΌΝΟΜΑ and όνομα, ИМЯ and
// имя are the same name. Other scripts, and characters of no case, are left as they are.

/// The character c with its case folded: its small letter (ς and σ alike, ſ as s, ẞ as ß,
/// İ as i), c itself when it has none or belongs to another script.
char32_t folded_case(char32_t c);
