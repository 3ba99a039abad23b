// dunmarch-check: reads a Dunmarch data folder as the game reads it and
// reports every problem the game would pass over.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "check/DataCheck.h"

namespace {

constexpr int kStatusClean = 0;
constexpr int kStatusErrors = 1;
constexpr int kStatusUsage = 2;

constexpr const char* kUsage =
    "usage: dunmarch-check [--format=text|json] [--mission FILE.mission] [DIR]\n"
    "Checks the game's data folder DIR (default: data below the working directory)\n"
    "and lists each problem as file:line: error|warning: message. Its mission.dat\n"
    "is checked when it has one; --mission checks the mission FILE.mission on the\n"
    "map FILE.gem beside it in place of the folder's own map and mission.\n"
    "Exit status: 0 without errors, 1 with errors, 2 for a usage error.\n";

// Returns the status so that main can report and leave in one statement. The text goes to stderr,
// which keeps stdout free for findings.
int Usage(const std::string& problem)
{
    std::fprintf(stderr, "dunmarch-check: %s\n%s", problem.c_str(), kUsage);
    return kStatusUsage;
}

}  // namespace

int main(int argc, char** argv)
{
    bool json = false;
    const char* dataFolder = nullptr;
    const char* mission = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Takes effect as soon as it is reached: arguments after it are not looked at, but a
        // mistake before it has already ended the run with status 2.
        if (argument == "--help" || argument == "-h") {
            std::fputs(kUsage, stdout);
            return kStatusClean;
        }
        if (argument == "--format=json" || argument == "--format=text") {
            json = argument == "--format=json";
        } else if (argument == "--mission") {
            // Steps onto the option's value, which the loop then does not see as a folder. The
            // value is taken as it stands, even when it starts with a dash.
            if (++i == argc) return Usage("--mission needs a mission file");
            // The map's path is derived from this one by changing the extension: maps/a.mission is
            // played on maps/a.gem.
            mission = argv[i];
        } else if (argument.starts_with("-")) {
            // A folder whose name starts with a dash has to be given as ./-name to get past this
            // test.
            return Usage("unknown option " + argument);
        } else if (dataFolder) {
            return Usage("more than one folder given");
        } else {
            dataFolder = argv[i];
        }
    }
    const std::string folder = dataFolder ? dataFolder : "data";
    const auto gameFolder = GameFolderOf(folder);
    if (!gameFolder) return Usage(folder + " is not a folder named data, the folder the game reads");

    namespace fs = std::filesystem;
    // Absolute, since the checks read from the game folder.
    const CFindings findings =
        mission ? CheckData(*gameFolder, fs::absolute(fs::path(mission).replace_extension(".gem")).string(),
                            fs::absolute(mission).string())
                : CheckData(*gameFolder);
    const auto ordered = findings.InFileOrder();
    std::fputs((json ? FormatJson(ordered) : FormatText(ordered)).c_str(), stdout);
    // Warnings alone still give status 0; only a finding of severity error changes it.
    return findings.HasError() ? kStatusErrors : kStatusClean;
}
