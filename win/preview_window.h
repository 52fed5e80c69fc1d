#pragma once
// The preview that F3 opens while a presentation line is typed: the first labels of the
// first sheet as they will print, in the label grid.

/// Shows the first labels of the job (engine/run/preview.h) in a window of its own at the
/// top left of device dev, each in a frame of the format's width and height, as many as
/// the screen holds, a line cut at the label's right edge marked on the frame; any key
/// then closes it and what it covered is shown again.
void preview_window(int dev);
