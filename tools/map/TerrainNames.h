// The readable names of the terrain classes that the export shows in Tiled
// beside each tile's class. The game itself knows classes by number only.
#pragma once

#include <string>
#include <vector>

/// The optional file, below the game's working directory, that names the
/// classes of a data folder: a section [terrains] with one line
/// classN = "name" for each named class N. The game never reads it.
inline constexpr const char* kTerrainNameFile = "data/terrain.dat";

/// The names of the classes, indexed by class ("" where there is none):
/// those of terrainFile when it has the section, else the default data's.
std::vector<std::string> ReadTerrainNames(const std::string& terrainFile);
