// Running every check from the game's working directory, in the order the
// screen builder reads the files.
#include "check/DataCheck.h"

#include <filesystem>

#include "check/Checks.h"
#include "check/SheetCheck.h"
#include "ui/MissionScreen.h"
#include "ui/ScreenBuilder.h"
#include "world/World.h"

namespace {

/// The folder the game reads its data from, below its working directory.
constexpr const char* kDataFolderName = "data";

}  // namespace

std::string CheckContext::Name(const std::string& gameName) const
{
    if (folder == "." || std::filesystem::path(gameName).is_absolute()) return gameName;
    return (std::filesystem::path(folder) / gameName).string();
}

std::optional<std::string> GameFolderOf(const std::string& dataFolder)
{
    std::filesystem::path path(dataFolder);
    if (!path.has_filename()) path = path.parent_path();  // a trailing slash
    std::error_code error;
    if (path.filename() != kDataFolderName || !std::filesystem::is_directory(path, error)) return std::nullopt;
    const std::filesystem::path parent = path.parent_path();
    return parent.empty() ? "." : parent.string();
}

CFindings CheckData(const std::string& gameFolder)
{
    std::error_code error;
    const bool mission = std::filesystem::exists(std::filesystem::path(gameFolder) / kMissionFile, error);
    return CheckData(gameFolder, kMapFile, mission ? kMissionFile : "");
}

CFindings CheckData(const std::string& gameFolder, const std::string& mapFile)
{
    return CheckData(gameFolder, mapFile, "");
}

CFindings CheckData(const std::string& gameFolder, const std::string& mapFile, const std::string& missionFile)
{
    CFindings findings;
    const CheckContext context{findings, gameFolder};
    CWorkingFolder workingFolder(gameFolder);
    CheckWindows(context);
    CheckWorld(context);
    // The world the spawn tiles are checked against, loaded by the game's loader.
    CWorld world;
    world.LoadWorldDefs(kWorldFile);
    CheckMap(context, world, mapFile.c_str());
    if (!missionFile.empty()) CheckMission(context, world, missionFile.c_str());
    CheckFont(findings, NamedAt{context.Name(kFontFile), 0}, kFontFile);
    return findings;
}
