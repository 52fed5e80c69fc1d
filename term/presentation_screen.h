#pragma once
// The Presentation step of tavuunx: what goes on each line of a label, shown as an empty
// box of the job's format under the attribute panel.

/// Screen labels: reads the text of each label line into champ[k] (place[k] becomes the
/// text of k). Returns 1 past the last line, 0 after the leave key or when the label is
/// too large to show.
int tavu_ecran();

/// File labels: reads the field numbers of each label line ("1", "3+4") into place[k].
/// Returns as tavu_ecran does.
int tavu_champ();

/// The attribute dialog opened by F1 on a line: a line or field number, then the strings
/// that switch its attribute on and off; an empty string switches the attribute off.
void attr_champ();

/// The main menu's Presentation step: the screen that fits the job's input, then the menu
/// again; without a format, "Format a definir ..." under the menu.
void step_presentation();
