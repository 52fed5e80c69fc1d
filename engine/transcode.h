#pragma once
// Text brought from one character set into another, character by character: what the
// target lacks becomes its plain letters (engine/plain_letters.h), else what iconv's
// transliteration makes of it, else "?"; a byte sequence that is no character of the
// source becomes "?". Each such character counts as one replaced.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/charset.h"
#include "engine/ligne.h"

/// Appends the characters of in, converted, to out; stops after max_chars characters.
/// A character that no longer fits a line is dropped whole, never cut. Adds to replaced
/// the characters that could not be kept as they were; returns the bytes of in taken.
std::size_t transcode(const Charset& from, const Charset& to, std::string_view in, LIGNE& out,
                      std::size_t max_chars, long& replaced);
/// The same into a string, which takes every character.
std::size_t transcode(const Charset& from, const Charset& to, std::string_view in, std::string& out,
                      std::size_t max_chars, long& replaced);
