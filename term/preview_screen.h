#pragma once
// The preview that F3 shows while a presentation line is typed: the first labels of the
// first sheet as they will print, in the label grid, over the whole screen.

/// Shows the first labels of the job (engine/run/preview.h) in frames of the format's
/// width and height, as many across and down as the screen holds, a line cut at the
/// label's right edge marked ">" on the frame; any key then gives the screen under it and
/// the cursor back as they were.
void show_preview();
