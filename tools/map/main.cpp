// dunmarch-map: Tiled as the game's map editor. Exports a data folder's map
// as a Tiled map, imports a Tiled map into a map file (and runs the data
// checker on the result), and draws a map whole into a PNG.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "check/DataCheck.h"
#include "check/Finding.h"
#include "map/LayerData.h"
#include "map/MapCommands.h"
#include "map/MapError.h"
#include "map/MapRender.h"
#include "map/TiledFile.h"
#include "ui/MissionScreen.h"
#include "ui/ScreenBuilder.h"

namespace {

constexpr int kStatusDone = 0;
constexpr int kStatusFailed = 1;
constexpr int kStatusUsage = 2;
/// The map was written, but the data checker found errors in the result.
constexpr int kStatusCheckErrors = 3;

constexpr const char* kUsage =
    "usage: dunmarch-map export DATA_DIR OUT.tmx [--mission FILE.mission] [--units]\n"
    "       dunmarch-map import IN.tmx|IN.tmj|IN.json DATA_DIR [--out FILE.gem] [--fill TILE]\n"
    "       dunmarch-map render DATA_DIR OUT.png [--cell N]\n"
    "DATA_DIR is a game's data folder (named data).\n"
    "export  writes its map as a Tiled map OUT.tmx and its tileset OUT.tsx; with\n"
    "        its mission.dat (or FILE.mission and the map FILE.gem beside it) the\n"
    "        mission too, its units from the tileset OUT-units.tsx; --units\n"
    "        writes that unit tileset for a map without a mission too.\n"
    "import  writes a Tiled map as DATA_DIR/map.gem (or FILE.gem), and a mission\n"
    "        it holds as DATA_DIR/mission.dat (or FILE.mission); empty cells\n"
    "        become tile TILE with --fill, else they are an error. The data\n"
    "        checker's findings on the result follow, as dunmarch-check prints them.\n"
    "render  draws its map whole with the game's tiles, N pixels a cell (1 to 32);\n"
    "        by default 32, or less where that keeps the picture within 8192\n"
    "        pixels a side.\n"
    "Exit status: 0 done, 1 failed (nothing written), 2 usage error,\n"
    "3 imported, but the data checker found errors.\n";

int Usage(const std::string& problem)
{
    std::fprintf(stderr, "dunmarch-map: %s\n%s", problem.c_str(), kUsage);
    return kStatusUsage;
}

int Failed(const CMapError& error)
{
    std::fputs(FormatText({Finding{error.file, error.line, Severity::error, error.what()}}).c_str(), stderr);
    return kStatusFailed;
}

/// A path of the command line as it reads in the folder the tool was
/// started in. Made absolute once, here: the data checker works from the
/// game folder, where a relative name would mean another file. An empty
/// one stays empty and is refused as the file it does not name.
std::string AsGiven(const std::string& path)
{
    return path.empty() ? path : std::filesystem::absolute(path).string();
}

/// What the command line gave after the command word.
struct Arguments
{
    std::vector<std::string> files;  ///< in order
    std::optional<std::string> out;  ///< --out
    std::optional<std::string> mission;  ///< --mission
    std::optional<int> fill;         ///< --fill
    std::optional<int> cell;         ///< --cell
    bool units = false;              ///< --units
};

std::optional<Arguments> Parse(int argc, char** argv, std::string& problem)
{
    Arguments arguments;
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--out" || argument == "--fill" || argument == "--cell" || argument == "--mission") {
            if (i + 1 >= argc) {
                problem = argument + " needs a value";
                return std::nullopt;
            }
            const std::string value = argv[++i];
            if (argument == "--out") {
                arguments.out = AsGiven(value);
            } else if (argument == "--cell") {
                int cell = 0;
                if (!ParseWhole(value, cell) || cell < kMinRenderCell || cell > kMaxRenderCell) {
                    problem = "--cell takes a whole number of pixels from " + std::to_string(kMinRenderCell) + " to " +
                              std::to_string(kMaxRenderCell) + ", not " + value;
                    return std::nullopt;
                }
                arguments.cell = cell;
            } else if (argument == "--mission") {
                arguments.mission = AsGiven(value);
            } else if (int tile = 0; ParseWhole(value, tile)) {
                arguments.fill = tile;
            } else {
                problem = "--fill takes a tile number, not " + value;
                return std::nullopt;
            }
        } else if (argument == "--units") {
            arguments.units = true;
        } else if (argument.starts_with("-") && argument != "-") {
            problem = "unknown option " + argument;
            return std::nullopt;
        } else {
            arguments.files.push_back(AsGiven(argument));
        }
    }
    return arguments;
}

int Import(const Arguments& arguments, const std::string& gameFolder)
{
    const std::string gemFile = arguments.out ? *arguments.out : InGameFolder(gameFolder, kMapFile);
    const std::string missionFile = MissionFileOf(gameFolder, gemFile);
    ImportMap(arguments.files[0], gameFolder, gemFile, arguments.fill);
    // The mission that goes with the map, newly written or not, is played on it.
    // The checker reads from the game folder: the data's own names there,
    // or the absolute ones --out gave.
    std::error_code error;
    const bool mission = std::filesystem::exists(missionFile, error);
    const CFindings findings = arguments.out ? CheckData(gameFolder, gemFile, mission ? missionFile : "")
                                             : CheckData(gameFolder, kMapFile, mission ? kMissionFile : "");
    std::fputs(FormatText(findings.InFileOrder()).c_str(), stdout);
    return findings.HasError() ? kStatusCheckErrors : kStatusDone;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return kStatusDone;
    }
    if (argc < 2) return Usage("no command given");
    const std::string command = argv[1];
    std::string problem;
    const std::optional<Arguments> arguments = Parse(argc, argv, problem);
    if (!arguments) return Usage(problem);
    const bool importing = command == "import";
    if (command != "export" && !importing && command != "render") return Usage("unknown command " + command);
    if (arguments->files.size() != 2) return Usage(command + " takes two files");
    if (!importing && (arguments->out || arguments->fill)) return Usage("--out and --fill belong to import");
    if (command != "render" && arguments->cell) return Usage("--cell belongs to render");
    if (command != "export" && (arguments->mission || arguments->units)) {
        return Usage("--mission and --units belong to export");
    }
    // The tileset goes beside the map under the same name, so only a .tmx
    // name keeps the two apart.
    if (command == "export" && !HasExtension(arguments->files[1], ".tmx")) {
        return Usage("export writes a Tiled map whose name ends in .tmx");
    }

    const std::string& dataFolder = arguments->files[importing ? 1 : 0];
    const auto gameFolder = GameFolderOf(dataFolder);
    if (!gameFolder) return Usage(dataFolder + " is not a folder named data, the folder the game reads");
    try {
        if (importing) return Import(*arguments, *gameFolder);
        if (command == "export" && arguments->mission) {
            const std::string mapFile = std::filesystem::path(*arguments->mission).replace_extension(".gem").string();
            ExportMission(*gameFolder, mapFile, *arguments->mission, arguments->files[1]);
        } else if (command == "export") {
            ExportMap(*gameFolder, arguments->files[1]);
            if (arguments->units) ExportUnitTileset(*gameFolder, arguments->files[1]);
        } else {
            RenderDataMap(*gameFolder, arguments->files[1], arguments->cell);
        }
    } catch (const CMapError& error) {
        return Failed(error);
    }
    return kStatusDone;
}
