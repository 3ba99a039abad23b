// Checking a mission against the map and the unit types it is played with:
// what the mission reader cannot know on its own. Shared by the data
// checker, which names the mission file's lines, and the map converter's
// import, which names the Tiled objects those lines were made from.
#pragma once

#include <functional>
#include <string>

#include "mission/MissionFile.h"

class CWorld;

/// The ground a mission is placed on: the map's size and the terrain class
/// of each of its cells.
struct MissionGround
{
    int width;                                ///< cells across
    int height;                               ///< cells down
    std::function<int(int x, int y)> terrain; ///< the class of a cell inside
};

/// Reports a problem on a line of the mission file.
using MissionReport = std::function<void(int line, const std::string& message)>;
/// What the thing on a line of the mission file is called in a message.
using MissionNamer = std::function<std::string(int line)>;

/// Reports every placed unit and every production that the game could not
/// place: a unit type that is not loaded, a tile off the map or closed to
/// the type, and two placed units on one tile (the second is reported,
/// naming the first by namer).
void CheckMissionPlaces(const MissionFile& mission, const CWorld& world, const MissionGround& ground,
                        const MissionReport& report, const MissionNamer& namer);
