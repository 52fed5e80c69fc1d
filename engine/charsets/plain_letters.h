#pragma once
// What a printer that lacks a character can print instead: the plain letter of a Latin
// letter with marks ("L" for "Ł", "AE" for "Æ"), the plain sign of a typographic one. Our
// own table, so that the result is the same on every system and in every locale.
#include <optional>
#include <string_view>

/// The plain form of ch: letters or signs of ASCII, empty for a character that only marks
/// the one before it (a combining accent) or shows nothing; none when there is no plain form.
std::optional<std::string_view> plain_letters(char32_t ch);
