#pragma once
// Text brought from one character set into another, character by character: what the
// target lacks becomes its plain letters (engine/plain_letters.h), else what iconv's
// transliteration makes of it, else "?"; a byte sequence that is no character of the
// source becomes "?". Each such character counts as one replaced.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/charsets/charset.h"
#include "engine/core/ligne.h"
#include "engine/files/textfile.h"

/// Appends the characters of in, converted, to out; stops after max_chars characters.
/// A character that no longer fits a line is dropped whole, never cut. Adds to replaced
/// the characters that could not be kept as they were; returns the bytes of in taken.
std::size_t transcode(const Charset& from, const Charset& to, std::string_view in, LIGNE& out,
                      std::size_t max_chars, long& replaced);
/// The same into a string, which takes every character.
std::size_t transcode(const Charset& from, const Charset& to, std::string_view in, std::string& out,
                      std::size_t max_chars, long& replaced);

/// A mark of mark_replaced for a character that comes out as no byte at all: it stands
/// where the next one does, and belongs to the text before that as much as to the text
/// after it.
constexpr uint16_t kNoByte = 0x8000;
/// Where transcode puts the characters of in that it replaces, for a text written from its
/// start into room bytes: the positions of their first bytes (at most most of them), those
/// that come out as no byte flagged with kNoByte, for the first max_chars characters.
/// Returns how many. For the few lines that have such characters.
std::size_t mark_replaced(const Charset& from, const Charset& to, std::string_view in,
                          std::size_t max_chars, std::size_t room, uint16_t* at, std::size_t most);
