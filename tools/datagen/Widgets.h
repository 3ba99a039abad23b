// The pictures of the screen's windows: buttons, the status panel, the menu
// and the playfield's backdrop. Their sizes are those of data/windows.dat.
#pragma once

#include <string>

#include "ConsoleFont.h"
#include "Image.h"

/// A button of w x h with its label: the released frame, then the pressed
/// frame to its right (2w x h in all).
CImage PaintButton(const CConsoleFont& font, const std::string& label, int w, int h);
/// The status panel beside the playfield, 160 x 480.
CImage PaintStatusPanel(const CConsoleFont& font);
/// The menu shown over the playfield, 240 x 120.
CImage PaintMenu(const CConsoleFont& font);
/// The playfield's own picture, 480 x 480 (the map covers it).
CImage PaintPlayfield();
