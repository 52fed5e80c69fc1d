#pragma once
// The Help step of tavu: its help pages in a window over the whole screen.

/// Shows the three help pages on device dev, one after the other, each until a line
/// has been answered (Enter or a key without a character); returns 0 after the third.
int ecran_aide(int dev);
