// The world definitions file: the unit type list in typeid order, its
// limits, and the unit marker.
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "defs/Log.h"
#include "support/TestScreen.h"
#include "world/UnitType.h"
#include "world/World.h"

namespace {

/// A folder for the definition files of one test, and the log redirected
/// into it so that the error reports can be read back.
class WorldFileTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        g_logFile.open(dir.File("logfile.log"), std::ios::out | std::ios::trunc);
    }
    void TearDown() override { g_logFile.close(); }

    /// Writes a plain bitmap of the given size into the folder.
    void Bitmap(const std::string& name, int w, int h) const
    {
        SDL_Surface* picture = MakeSurface(w, h, 0xFFFFFF);
        SaveBmp(picture, dir.File(name));
        SDL_FreeSurface(picture);
    }

    /// Writes a unit type file with a title line and the given keys.
    std::string TypeFile(const std::string& name, const std::string& keys) const
    {
        return dir.Write(name, "#unit type\n" + keys);
    }
    /// A unittype line naming a file of the folder.
    std::string TypeLine(const std::string& name) const
    {
        return "unittype = \"" + dir.File(name) + "\"\n";
    }
    /// Writes world.dat with a title line and loads it into world.
    bool LoadWorld(const std::string& body)
    {
        return world.LoadWorldDefs(dir.Write("world.dat", "#world\n" + body).c_str());
    }
    std::string LogText() const
    {
        std::ifstream in(dir.File("logfile.log"));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    /// The name of the type at entry, or "-" for an empty entry.
    std::string NameAt(int entry) const
    {
        const CUnitType* type = world.GetType(entry);
        return type ? type->name : "-";
    }

    TempDir dir;
    CWorld world;
};

TEST_F(WorldFileTest, TypesTakeTheEntryOfTheirTypeidNotOfTheirLine)
{
    TypeFile("a.dat", "typeid = 1\nname = \"First line\"\n");
    TypeFile("b.dat", "typeid = 0\nname = \"Second line\"\n");
    ASSERT_TRUE(LoadWorld("[unittypes]\nunittypecount = 2\n" + TypeLine("a.dat") + TypeLine("b.dat")));
    ASSERT_EQ(world.unitTypes.size(), 2u);
    EXPECT_EQ(NameAt(0), "Second line");
    EXPECT_EQ(NameAt(1), "First line");
}

TEST_F(WorldFileTest, UnittypeLinesAboveTheCountAreNeverSeen)
{
    TypeFile("above.dat", "typeid = 0\nname = \"Above\"\n");
    TypeFile("below.dat", "typeid = 0\nname = \"Below\"\n");
    LoadWorld("[unittypes]\n" + TypeLine("above.dat") + "unittypecount = 1\n" + TypeLine("below.dat"));
    ASSERT_EQ(world.unitTypes.size(), 1u);
    EXPECT_EQ(NameAt(0), "Below");
}

TEST_F(WorldFileTest, CursorsSectionIsReadWhenThereAreNoTypes)
{
    Bitmap("marker.bmp", 64, 32);
    // The cursors section may stand before the unit types.
    LoadWorld("[cursors]\nunitmarker = \"" + dir.File("marker.bmp") + "\"\n[unittypes]\nunittypecount = 0\n" +
              TypeLine("never.dat"));
    EXPECT_TRUE(world.unitTypes.empty());
    EXPECT_EQ(world.unitMarker.frameCount, 2);
    EXPECT_EQ(world.unitMarker.frameWidth, 32);
    EXPECT_EQ(LogText(), "");
}

TEST_F(WorldFileTest, MissingWorldFileIsReportedAndLoadsNothing)
{
    const std::string missing = dir.File("nowhere.dat");
    EXPECT_FALSE(world.LoadWorldDefs(missing.c_str()));
    EXPECT_EQ(LogText(), "CWorld::LoadWorldDefs - Error opening world file \"" + missing + "\"\n");
    EXPECT_TRUE(world.unitTypes.empty());
    EXPECT_EQ(world.unitMarker.frameCount, 0);
}

TEST_F(WorldFileTest, OnlyTypesWithAPlaceInTheTableAreStored)
{
    TypeFile("two.dat", "typeid = 2\nname = \"Out of range\"\n");
    TypeFile("negative.dat", "typeid = -1\nname = \"Negative\"\n");
    TypeFile("noid.dat", "name = \"No typeid\"\n");
    TypeFile("one.dat", "typeid = 1\nname = \"One\"\n");
    LoadWorld("[unittypes]\nunittypecount = 2\n" + TypeLine("two.dat") + TypeLine("negative.dat") +
              TypeLine("noid.dat") + TypeLine("missing.dat"));
    ASSERT_EQ(world.unitTypes.size(), 2u);
    EXPECT_EQ(world.unitTypes[0], nullptr);
    EXPECT_EQ(world.unitTypes[1], nullptr);

    // Only the first two lines count; a missing type file is not reported.
    LoadWorld("[unittypes]\nunittypecount = 3\n" + TypeLine("missing.dat") + TypeLine("one.dat"));
    EXPECT_EQ(NameAt(0), "-");
    EXPECT_EQ(NameAt(1), "One");
    EXPECT_EQ(NameAt(2), "-");
    EXPECT_EQ(LogText(), "");
}

TEST_F(WorldFileTest, LaterTypeWithTheSameTypeidTakesTheEntry)
{
    TypeFile("first.dat", "typeid = 0\nname = \"First\"\n");
    TypeFile("second.dat", "typeid = 0\nname = \"Second\"\n");
    LoadWorld("[unittypes]\nunittypecount = 2\n" + TypeLine("first.dat") + TypeLine("second.dat"));
    EXPECT_EQ(NameAt(0), "Second");
    EXPECT_EQ(NameAt(1), "-");
}

TEST_F(WorldFileTest, LineWithoutAQuotedNameUsesUpOneOfTheCount)
{
    TypeFile("a.dat", "typeid = 0\nname = \"A\"\n");
    TypeFile("b.dat", "typeid = 1\nname = \"B\"\n");
    LoadWorld("[unittypes]\nunittypecount = 2\nunittype = " + dir.File("a.dat") + "\n" + TypeLine("b.dat") +
              TypeLine("a.dat"));
    EXPECT_EQ(NameAt(0), "-");
    EXPECT_EQ(NameAt(1), "B");
}

TEST_F(WorldFileTest, TypeCountOutsideItsRange)
{
    TypeFile("a.dat", "typeid = 0\nname = \"A\"\n");
    const struct {
        const char* count;
        std::size_t entries;
    } cases[] = {
        {"", 0},                      // no unittypecount key
        {"unittypecount = -5\n", 0},  // negative
        {"unittypecount = 0x7fffffff\n", std::size_t(kMaxUnitTypes)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        LoadWorld(std::string("[unittypes]\n") + c.count + TypeLine("a.dat"));
        EXPECT_EQ(world.unitTypes.size(), c.entries);
        EXPECT_EQ(NameAt(0), c.entries ? "A" : "-");
    }
}

TEST_F(WorldFileTest, UnitMarkerNeedsItsSectionAndAFittingName)
{
    Bitmap("marker.bmp", 32, 32);
    const std::string marker = "unitmarker = \"" + dir.File("marker.bmp") + "\"\n";
    const std::string tooLong = "unitmarker = \"" + std::string(1100, 'x') + "\"\n";
    const std::string bodies[] = {
        "[unittypes]\nunittypecount = 0\n" + marker,  // no cursors section
        "[cursors]\n[other]\n" + marker,              // not within the section
        "[cursors]\n" + tooLong,                      // does not fit the buffer
        "[cursors]\nunitmarker = marker.bmp\n",       // no quotes
    };
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        CWorld fresh;
        fresh.LoadWorldDefs(dir.Write("world.dat", "#world\n" + body).c_str());
        EXPECT_EQ(fresh.unitMarker.frameCount, 0);
        EXPECT_EQ(fresh.unitMarker.surface, nullptr);
    }
    EXPECT_EQ(LogText(), "");
}

}  // namespace
