// The unit pictures: eight facings per unit type, the 128 x 128 picture of
// the unit info panel, and the selection marker.
#pragma once

#include "ConsoleFont.h"
#include "Image.h"

/// The unit types the generator draws, in the order of their typeid.
enum UnitLook
{
    kTankLook,
    kBoatLook
};

/// Eight 32 x 32 frames side by side, frame n facing direction code n
/// (0 down-left, 1 down, 2 down-right, 3 right, 4 up-right, 5 up,
/// 6 up-left, 7 left), on transparent black.
CImage PaintFacings(UnitLook look);
/// The info panel picture of a unit type; its bottom strip stays dark for
/// the name and health lines.
CImage PaintInfoPicture(UnitLook look);
/// The info panel picture while nothing is selected.
CImage PaintEmptyInfoPicture(const CConsoleFont& font);
/// Bright corner brackets around a 32 x 32 tile, transparent inside.
CImage PaintUnitMarker();
