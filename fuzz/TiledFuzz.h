// What the two Tiled reader targets share: a scratch game folder with the
// default data and our export's tileset beside the input, and one run of
// the import on the input with the checks of its result.
#pragma once

#include <cstddef>
#include <cstdint>

/// Enters the scratch folder and writes the tilesets the seeds name
/// (sheet.tsx and sheet-units.tsx, from our own export).
void PrepareTiledFolder();

/// Writes the input as fileName, reads it as a Tiled map and imports it
/// for the default tile sheet, with and without a fill tile. An import
/// that succeeds must write a map file that the game's reader reads back
/// to the same cells; one that fails must fail with CMapError alone. A
/// mission that imports must read back without an error, every unit on the
/// map.
void ImportTiledInput(const char* fileName, const std::uint8_t* data, std::size_t size);

/// Reads the input as a mission file with the game's reader. One that reads
/// without an error and that the game places on the default map must come
/// back whole from Tiled: exported to Tiled's terms and imported again, it
/// is the same mission.
void RoundTripMissionInput(const std::uint8_t* data, std::size_t size);
