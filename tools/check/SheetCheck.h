// Checking the bitmaps the game cuts into frames: each is loaded by the
// game's own image sheet (or font) and then measured against what it is
// asked to hold.
#pragma once

#include <string>

#include "check/Finding.h"

struct SheetLayout;

/// Where a bitmap is named: the finding's file and line.
struct NamedAt
{
    std::string file;  ///< the file that names the bitmap (or the bitmap itself)
    int line;          ///< its line; 0: the file as a whole
};

/// Loads bitmap as CImagePalette::Load does with layout and reports a
/// bitmap that cannot be loaded or is too small for the frames asked of it;
/// with wholeFrames also one whose size is not a whole number of frames.
void CheckSheet(CFindings& findings, const NamedAt& at, const std::string& bitmap, const SheetLayout& layout,
                bool wholeFrames);

/// Loads bitmap as the game's font and reports one that cannot be loaded
/// or is too small for 16 x 16 glyph cells.
void CheckFont(CFindings& findings, const NamedAt& at, const std::string& bitmap);
