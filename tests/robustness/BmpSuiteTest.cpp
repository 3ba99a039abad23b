// Every file of BMP Suite (good, questionable and bad bitmaps) in place of
// each kind of picture the game loads: the tile sheet, the minimap sheet,
// the font, a unit's sprites and a window's image. The game must play its
// short game and quit normally on each. The suite lives beside the checkout
// (../shared/testdata/bmpsuite) and is never copied into it; without it the
// tests report themselves skipped.
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "robustness/GameRun.h"
#include "support/TestScreen.h"

namespace {

namespace fs = std::filesystem;

const std::string kDefaultData = std::string(DUNMARCH_RUN_DIR) + "/data";
const fs::path kSuite = fs::path(DUNMARCH_SHARED_DIR) / "testdata" / "bmpsuite";

struct Placement
{
    const char* name;  ///< test name
    const char* file;  ///< the default bitmap the suite's file replaces
};

const Placement kPlacements[] = {
    {"TileSheet", "palette.bmp"}, {"MinimapSheet", "minipalette.bmp"}, {"Font", "font.bmp"},
    {"UnitSprites", "tank.bmp"},  {"WindowImage", "btnnewtank.bmp"},
};

void PrintTo(const Placement& placement, std::ostream* out)
{
    *out << placement.name;
}

class BmpSuite : public ::testing::TestWithParam<Placement>
{
};

TEST_P(BmpSuite, EveryFileIsHarmless)
{
    if (!fs::is_directory(kSuite)) GTEST_SKIP() << "BMP Suite not found at " << kSuite;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(kSuite)) {
        if (entry.path().extension() == ".bmp") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());

    const Placement& placement = GetParam();
    const std::string script = PlayerScript(kDefaultData + "/windows.dat");
    const std::string report = std::string("CImagePalette::Load() - Failed to load the bitmap \"data/") +
                               placement.file + "\"";
    TempDir folder;
    fs::copy(kDefaultData, folder.File("data"), fs::copy_options::recursive);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        fs::copy_file(file, folder.File("data/") + placement.file, fs::copy_options::overwrite_existing);
        const GameRunResult run = RunGame(folder.Path(), script);
        ASSERT_TRUE(run.PlayedThrough()) << run.Describe();
        // The font reports nothing when its bitmap fails; the sheets report
        // the file they could not load, and nothing else is ever logged.
        for (const std::string& line : Lines(run.log)) EXPECT_EQ(line, report);
    }
}

INSTANTIATE_TEST_SUITE_P(Placements, BmpSuite, ::testing::ValuesIn(kPlacements),
                         [](const ::testing::TestParamInfo<Placement>& info) { return std::string(info.param.name); });

}  // namespace
