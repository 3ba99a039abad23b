// Loading an image sheet from the bitmap file named by a quoted key, the
// way the world file and the unit type files name their pictures.
#pragma once

#include <cstddef>
#include <istream>

#include "units/Directions.h"

class CImagePalette;

/// Comment character of the world file and the unit type files.
constexpr char kDefsComment = '#';
/// Size of the buffers that file names and unittype lines are read into.
constexpr std::size_t kFileNameBuffer = 1024;

/// Frames a keyed sheet keeps and how it is drawn (see CImagePalette::Load).
struct SheetLayout
{
    int firstFrame;   ///< first bitmap frame kept
    int lastFrame;    ///< last bitmap frame kept; below firstFrame: every frame
    int frameWidth;   ///< pixels
    int frameHeight;  ///< pixels
    bool colourKey;   ///< black is transparent
};

/// Width and height of a unit type's info panel picture, pixels.
constexpr int kInfoPictureSize = 128;
/// A unit type's sprites: one tile-sized frame per direction code, black transparent.
constexpr SheetLayout kSpriteLayout{0, kNoStep - 1, kTileSize, kTileSize, true};
/// A unit type's info panel picture: every frame of the bitmap, opaque.
constexpr SheetLayout kInfoLayout{0, -1, kInfoPictureSize, kInfoPictureSize, false};
/// The selection marker: every tile-sized frame of the bitmap, black transparent.
constexpr SheetLayout kMarkerLayout{0, -1, kTileSize, kTileSize, true};

/// Reads the quoted file name of key and loads that bitmap into sheet. A
/// missing key or a name too long for the file name buffer loads nothing
/// and reports nothing (the sheet stays as it was); false then, and when
/// the bitmap itself fails to load.
bool LoadSheetFromKey(std::istream& reader, const char* key, bool fromStart, CImagePalette& sheet,
                      const SheetLayout& layout);
