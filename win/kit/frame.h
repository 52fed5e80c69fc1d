#pragma once
// Window frames: the lines one cell outside a text area and their centred titles.

#include "win/kit/kit.h"
#include "win/kit/kit_screen.h"

/// Whether style holds only known bits and at most one kind of line.
bool border_style_valid(int style);

/// Whether the style draws a frame (and so needs one cell of room on each side).
bool border_has_frame(int style);

/// Draws the frame of a text area of height x width at row, col into frame: corners,
/// edges and the titles the style asks for, centred, cut to the area's width. Cells
/// off the screen are skipped.
void draw_border(Frame& frame, int row, int col, int height, int width, const BORDER& border);
