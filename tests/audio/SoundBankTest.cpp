// Which sound plays for what: the world file's sounds section, the unit
// types' own sounds and each window section's press sound.
#include <string>

#include <gtest/gtest.h>

#include "audio/SoundBank.h"
#include "defs/BoundedText.h"
#include "support/TestScreen.h"
#include "support/TestWorld.h"

namespace {

GameEvent Event(GameEventKind kind, int subject = kNoSubject)
{
    return GameEvent{kind, subject, 0, 0};
}

struct SoundFiles
{
    SoundFiles(const std::string& worldText, const std::string& windowText)
        : world(folder.Write("world.dat", worldText)), windows(folder.Write("windows.dat", windowText))
    {
    }
    TempDir folder;
    std::string world;
    std::string windows;
};

const char* const kWindows[] = {"btnmove", "btnstop", "btnexit"};

TEST(SoundBank, EachEventTakesItsFileFromWhereTheDataNamesIt)
{
    SoundFiles files("title\n[unittypes]\nunittypecount = 0\n[sounds]\nshot = \"bang.wav\"\n"
                     "# comment\norderstop = \"halt.wav\"\n[cursors]\nhit = \"not-in-sounds.wav\"\n",
                     "title\n[btnmove]\nx = 1\nsound = \"click.wav\"\n[btnstop]\nx = 2\n[btnexit]\nsound = \"bye.wav\"\n");
    TestWorld test({"0"});
    AddType(test.world, {1.0f});
    CopyText(test.world.unitTypes[1]->soundFiles[kUnitSoundDestroyed], "boom.wav");

    CSoundBank bank;
    bank.Read(test.world, files.world.c_str(), files.windows.c_str(), kWindows);
    EXPECT_EQ(bank.ForEvent(Event(GameEventKind::shot, 0)), "bang.wav");
    EXPECT_EQ(bank.ForEvent(Event(GameEventKind::orderStop, 1)), "halt.wav");
    // A key of another section is not a sound of the section.
    EXPECT_EQ(bank.ForEvent(Event(GameEventKind::hit)), "");
    EXPECT_EQ(bank.ForEvent(Event(GameEventKind::unitDestroyed, 1)), "boom.wav");
    EXPECT_EQ(bank.ForEvent(Event(GameEventKind::unitDestroyed, 0)), "");
    // Subjects outside the types are silent, never read past the table.
    for (int subject : {-1, 2, 1000}) EXPECT_EQ(bank.ForEvent(Event(GameEventKind::unitDestroyed, subject)), "");
    EXPECT_EQ(bank.ForButton("btnmove"), "click.wav");
    // btnstop has no sound of its own and does not take btnexit's.
    EXPECT_EQ(bank.ForButton("btnstop"), "");
    EXPECT_EQ(bank.ForButton("btnexit"), "bye.wav");
    EXPECT_EQ(bank.ForButton("nosuch"), "");
    EXPECT_EQ(bank.ForButton(nullptr), "");
    EXPECT_EQ(bank.Files(), (std::vector<std::string>{"halt.wav", "bang.wav", "boom.wav", "click.wav", "bye.wav"}));
    EXPECT_FALSE(bank.Empty());
}

TEST(SoundBank, DataWithoutSoundKeysOrFilesNamesNoSound)
{
    TestWorld test({"0"});
    for (const auto& [world, windows] : {std::pair{"title\n[unittypes]\nunittypecount = 0\n", "title\n[btnmove]\nx = 1\n"},
                                         std::pair{"", ""}}) {
        SoundFiles files(world, windows);
        CSoundBank bank;
        bank.Read(test.world, files.world.c_str(), files.windows.c_str(), kWindows);
        EXPECT_TRUE(bank.Empty());
    }
    CSoundBank unread;
    unread.Read(test.world, "/nonexistent/world.dat", "/nonexistent/windows.dat", kWindows);
    EXPECT_TRUE(unread.Empty());
}

}  // namespace
