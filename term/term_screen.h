#pragma once
// The terminal edition's screen primitives: every screen is drawn with plain characters
// and the cursor sequences of an ANSI (ECMA-48) terminal on standard output.
#include <functional>
#include <string_view>

/// The frame-on string, written before a run of frame characters; empty in this edition.
inline constexpr const char* frame_on = "";
/// The frame-off string, written after a run of frame characters; empty in this edition.
inline constexpr const char* frame_off = "";

/// Writes text to the screen (standard output, unbuffered on a terminal).
void out(std::string_view text);
/// Writes printf-style text to the screen.
void outf(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Tests: sends everything the screen primitives write to sink instead; an empty
/// function puts standard output back.
void set_screen_sink(std::function<void(std::string_view)> sink);

/// Clears the screen and puts the cursor at row 1, column 1. A form feed would do on
/// the old console, but modern terminals take it for a line feed.
void CLS();

/// Moves the cursor to row ligne, column colonne (both from 1): ESC [ ligne ; colonne H.
void pos(int ligne, int colonne);
