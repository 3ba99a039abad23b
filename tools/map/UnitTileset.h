// The unit sprites as a Tiled tileset, so that a mission's units show in
// Tiled as the tanks and boats they are: one row of eight facings per unit
// type, tile id = type x 8 + facing, painted from the unit types' own
// pictures as the game loads them.
#pragma once

#include <string>

#include "mission/MissionFile.h"

class CWorld;

/// The tileset's name, by which the import knows the unit tiles.
inline constexpr const char* kUnitTilesetName = "units";
/// Tiles in a row: one per facing.
inline constexpr int kUnitTileColumns = kFacings;

/// The unit tileset file that goes with tmxFile: its name with -units.tsx.
std::string UnitTilesetFileOf(const std::string& tmxFile);

/// Writes the tileset of world's unit types as tsxFile, with its picture
/// beside it (the same name ending in .png). Each tile's type is its unit
/// type's name; black is transparent, as in the game. Throws CMapError when
/// a file cannot be written.
void WriteUnitTileset(const CWorld& world, const std::string& tsxFile);
