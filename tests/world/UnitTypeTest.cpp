// The unit type definition file: keys in any order, the name's limit, and
// the pictures with the rule for a failed info picture.
#include <string>

#include <gtest/gtest.h>

#include "defs/Log.h"
#include "support/TestScreen.h"
#include "world/UnitType.h"

namespace {

// The tests load real files written to a temporary folder. The fixture holds one type, and what an
// earlier Load set stays in it when a later file does not give a valid value, so a test that needs
// a clean start makes its own.
class UnitTypeFileTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        g_logFile.open(dir.File("logfile.log"), std::ios::out | std::ios::trunc);
        Bitmap("sprites.bmp", 128, 64);
        Bitmap("info.bmp", 256, 128);
    }
    // TearDown runs before the fixture's members are destroyed, so the log is closed while its
    // folder still exists.
    void TearDown() override { g_logFile.close(); }

    /// Writes a plain bitmap of the given size into the folder.
    void Bitmap(const std::string& name, int w, int h) const
    {
        SDL_Surface* picture = MakeSurface(w, h, 0xFFFFFF);
        SaveBmp(picture, dir.File(name));
        SDL_FreeSurface(picture);
    }

    bool Load(const std::string& keys)
    {
        // The file is written anew for each call under the same name. The pointer from c_str()
        // stays valid during the load, because the temporary it comes from lives until the end of
        // the full expression.
        return type.Load(dir.Write("type.dat", "#unit type\n" + keys).c_str());
    }
    std::string Key(const char* key, const std::string& file) const
    {
        return std::string(key) + " = \"" + dir.File(file) + "\"\n";
    }

    TempDir dir;
    CUnitType type;
};

// The lists hold 16 factors and 8 buttons. Uneven values at positions 1, 3 and 15 would expose a
// list read with a shift or cut short.
const char kLists[] =
    "terraincost = { 1 2 0.5 99999 1 1 1 1 1 1 1 1 1 1 1 3 }\n"
    "actionbuttons = { 1 0 1 0 0 0 0 1 }\n";

TEST_F(UnitTypeFileTest, KeysStandInAnyOrderAndAnySectionFirstOneCounts)
{
    // Section headings play no part in the lookup: keys are found before the first one and under
    // both others. typeid and name appear twice, and 3 and "Boat" win because they come first. The
    // lists stand ahead of infopal in the text, although they are read only once that picture has
    // loaded.
    ASSERT_TRUE(Load(std::string(kLists) + "[later]\nname = \"Boat\"\ntypeid = 3\nmaxhealth = 40\n" +
                     Key("infopal", "info.bmp") + "[another]\nattackrange = 2.5\nspeed = 0.5\n" +
                     Key("palette", "sprites.bmp") + "typeid = 7\nname = \"Other\"\n"));
    EXPECT_EQ(type.typeId, 3);
    EXPECT_EQ(type.maxhealth, 40);
    EXPECT_FLOAT_EQ(type.speed, 0.5f);
    EXPECT_FLOAT_EQ(type.attackrange, 2.5f);
    EXPECT_STREQ(type.name, "Boat");
    EXPECT_FLOAT_EQ(type.terraincost[1], 2.0f);
    EXPECT_FLOAT_EQ(type.terraincost[3], kImpassable);
    EXPECT_FLOAT_EQ(type.terraincost[15], 3.0f);
    const std::int32_t buttons[kActionButtonCount] = {1, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_TRUE(std::equal(buttons, buttons + kActionButtonCount, type.actionbuttons));
    // Eight 32x32 sprites from a 4x2 sheet, every 128x128 frame of the picture.
    EXPECT_EQ(type.palette.frameCount, 8);
    EXPECT_EQ(type.palette.frameWidth, 32);
    EXPECT_EQ(type.infopal.frameCount, 2);
    EXPECT_EQ(type.infopal.frameHeight, 128);
}

TEST_F(UnitTypeFileTest, NameOf31CharactersFitsAndOf32IsIgnored)
{
    const std::string fits(31, 'n');
    // The result is not checked, because without an info picture Load returns false. The name is
    // set all the same.
    Load("name = \"" + fits + "\"\n");
    EXPECT_EQ(std::string(type.name), fits);
    // 31 characters and the closing zero make 32 bytes, so one more does not fit. The longer name
    // is dropped whole, not cut, and the one from the first load remains.
    Load("name = \"" + std::string(32, 'x') + "\"\n");
    EXPECT_EQ(std::string(type.name), fits);
}

TEST_F(UnitTypeFileTest, WithoutItsInfoPictureTheListsAreNotRead)
{
    const std::string tooLong = "infopal = \"" + std::string(1100, 'x') + "\"\n";
    const std::string infopals[] = {Key("infopal", "missing.bmp"), "", tooLong};
    // The picture file is missing, the key is absent, or its value of 1100 characters is too long.
    // In each case the type id and the sprites are still loaded, while both lists keep their
    // defaults although the file contains them.
    for (const std::string& infopal : infopals) {
        SCOPED_TRACE(infopal);
        CUnitType fresh;
        EXPECT_FALSE(fresh.Load(dir.Write("type.dat", "#unit type\ntypeid = 2\n" + Key("palette", "sprites.bmp") +
                                                          infopal + kLists)
                                    .c_str()));
        EXPECT_EQ(fresh.typeId, 2);
        EXPECT_EQ(fresh.palette.frameCount, 8);
        EXPECT_EQ(fresh.infopal.frameCount, 0);
        for (std::int32_t entry : fresh.actionbuttons) EXPECT_EQ(entry, 0);
        for (float factor : fresh.terraincost) EXPECT_FLOAT_EQ(factor, kImpassable);
    }
}

TEST_F(UnitTypeFileTest, MissingFileOrKeysKeepTheDefaults)
{
    EXPECT_FALSE(type.Load(dir.File("absent.dat").c_str()));
    // The info picture alone is enough for success: the file names no sprites and no lists, and
    // Load still returns true. The fields checked below must have kept their defaults through both
    // loads.
    EXPECT_TRUE(Load(Key("infopal", "info.bmp")));
    EXPECT_EQ(type.typeId, -1);
    EXPECT_STREQ(type.name, "");
    EXPECT_EQ(type.palette.frameCount, 0);
    for (std::int32_t entry : type.actionbuttons) EXPECT_EQ(entry, 0);
    for (float factor : type.terraincost) EXPECT_FLOAT_EQ(factor, kImpassable);
}

}  // namespace
