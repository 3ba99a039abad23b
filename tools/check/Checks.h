// The checks of the game's data files, one per file the screen builder
// reads, run from the game's working directory.
#pragma once

#include <string>

#include "check/Finding.h"

class CWorld;

/// What every check needs: where findings go and how to name a file.
struct CheckContext
{
    CFindings& findings;  ///< where findings go
    std::string folder;   ///< the game's working directory as the user gave it

    /// The name a file the game names (relative to its working directory)
    /// is reported under, so that it can be opened from where the user is.
    std::string Name(const std::string& gameName) const;
};

/// The screen's windows in the window file, and their images.
void CheckWindows(const CheckContext& context);

/// The world file, every unit type file it names, their bitmaps and the
/// unit marker.
void CheckWorld(const CheckContext& context);

/// The tile sheets, the map file mapFile (named relative to the working
/// directory, or absolute), its cells, and the creation buttons' tiles for
/// the types of world (loaded as the game loads them).
void CheckMap(const CheckContext& context, CWorld& world, const char* mapFile);

/// The mission file, when the data has one: read by the game's mission
/// reader, then its units and productions placed on the map and the types
/// of world (as CheckMap loaded them) by the game's own check.
void CheckMission(const CheckContext& context, const CWorld& world, const char* missionFile);
