// Running every check from the game's working directory, in the order the
// screen builder reads the files.
#include "check/DataCheck.h"

#include <filesystem>

#include "check/Checks.h"
#include "check/SheetCheck.h"
#include "ui/ScreenBuilder.h"
#include "world/World.h"

namespace {

/// The folder the game reads its data from, below its working directory.
constexpr const char* kDataFolderName = "data";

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
    return CheckData(gameFolder, kMapFile);
}

CFindings CheckData(const std::string& gameFolder, const std::string& mapFile)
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
    CheckFont(findings, NamedAt{context.Name(kFontFile), 0}, kFontFile);
    return findings;
}
