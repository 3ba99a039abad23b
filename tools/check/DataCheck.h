// The data checker's entry point: every data file of the game, read the
// way the game reads it, with every problem the game would pass over.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "check/Finding.h"

/// Makes folder the working directory while it lives: the game's loaders
/// open the names the data files give relative to it.
class CWorkingFolder
{
public:
    explicit CWorkingFolder(const std::string& folder) : previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~CWorkingFolder() { std::filesystem::current_path(previous); }
    CWorkingFolder(const CWorkingFolder&) = delete;
    CWorkingFolder& operator=(const CWorkingFolder&) = delete;

private:
    std::filesystem::path previous;  ///< restored at the end
};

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

/// CheckData with a mission: the map from mapFile and the mission from
/// missionFile (both relative to gameFolder, or absolute).
CFindings CheckData(const std::string& gameFolder, const std::string& mapFile, const std::string& missionFile);
