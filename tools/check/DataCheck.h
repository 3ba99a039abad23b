// The data checker's entry point: every data file of the game, read the
// way the game reads it, with every problem the game would pass over.
#pragma once

#include <optional>
#include <string>

#include "check/Finding.h"

/// The game's working directory for a data folder: the folder above it.
/// None when dataFolder is not a folder named "data", the only name the
/// game reads its data under.
std::optional<std::string> GameFolderOf(const std::string& dataFolder);

/// Checks the data below gameFolder (the game's working directory) in the
/// order the game reads it. The working directory is gameFolder while the
/// checks run, and is restored afterwards.
CFindings CheckData(const std::string& gameFolder);

/// CheckData with the map read from mapFile (relative to gameFolder, or
/// absolute) in place of the game's map file: a map that is not in the
/// data folder yet, checked with that folder's data.
CFindings CheckData(const std::string& gameFolder, const std::string& mapFile);
