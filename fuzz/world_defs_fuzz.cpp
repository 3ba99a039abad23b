// CWorld::LoadWorldDefs on an arbitrary world file and unit type files. The
// input is the world file, then any number of further files, each after a
// line "=== name" that names it; they are written into the folder in/, next
// to a copy of the default data whose bitmaps the files may name. A world
// file naming "in/tank.dat" reads the second file of the input if it is
// called tank.dat. Every loaded type must stand at its typeid; then one unit
// of each type is placed on a small map of every terrain class (and two
// classes beyond the table), ordered to move and attack, updated and drawn
// with the game's invariants checked after every turn, and the type's
// pictures and order buttons are shown.
#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "gfx/TileMap.h"
#include "robustness/GameInvariants.h"
#include "support/TestWorld.h"
#include "defs/BoundedText.h"
#include "ui/GameGlobals.h"
#include "ui/Window.h"
#include "units/Orders.h"
#include "world/UnitType.h"
#include "world/World.h"

namespace {

constexpr const char* kInputFolder = "in";
constexpr const char* kWorldFile = "in/world.dat";
constexpr const char* kSeparator = "\n=== ";
constexpr std::size_t kLongestName = 64;
constexpr int kTurns = 40;
constexpr int kViewPixels = 480;

CWindow* g_buttons;  // a root holding the order buttons a type may show

/// A file name from the input, kept inside the input folder.
std::string SafeName(const std::string& name)
{
    std::string safe;
    for (char c : name.substr(0, kLongestName)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        safe.push_back(plain ? c : '_');
    }
    if (safe.empty() || safe == "." || safe == "..") safe = "unnamed";
    return std::string(kInputFolder) + "/" + safe;
}

void WriteInputFiles(const std::string& input)
{
    std::filesystem::remove_all(kInputFolder);
    std::filesystem::create_directory(kInputFolder);
    std::size_t at = input.find(kSeparator);
    WriteFile(kWorldFile, input.substr(0, at));
    while (at != std::string::npos) {
        const std::size_t nameStart = at + std::strlen(kSeparator);
        const std::size_t nameEnd = input.find('\n', nameStart);
        if (nameEnd == std::string::npos) break;
        at = input.find(kSeparator, nameEnd);
        const std::size_t contentEnd = at == std::string::npos ? input.size() : at;
        WriteFile(SafeName(input.substr(nameStart, nameEnd - nameStart)),
                  input.substr(nameEnd + 1, contentEnd - nameEnd - 1));
    }
}

void CheckTypes(const CWorld& world)
{
    for (std::size_t i = 0; i < world.unitTypes.size(); ++i) {
        const CUnitType* type = world.unitTypes[i];
        if (type) Require(type->typeId == int(i), "a unit type stands at its typeid");
        Require(world.GetType(int(i)) == type, "GetType gives the entry of the list");
    }
}

void ShowPictures(CWorld& world)
{
    for (CUnitType* type : world.unitTypes) {
        if (!type) continue;
        type->infopal.Blit(g_screen, 16, 168, false, false);
        type->ShowActionButtons(g_buttons);
        type->HideActionButtons(g_buttons);
    }
    world.unitMarker.Blit(g_screen, -5, 470, true, false);
}

void Play(CWorld& world)
{
    // Rows of terrain classes 0 to 16 ('0' + class), 16 lying beyond the table.
    SetTerrain(world, {"0123456789:;<=>?@", "@?>=<;:9876543210", "00000111112222233", "55556666777788889"});
    CWindow view(g_screen);
    view.w = view.h = kViewPixels;
    world.tileMap->window = &view;
    const int count = int(world.unitTypes.size());
    for (int type = 0; type < count; ++type) {
        if (world.GetType(type)) world.SpawnUnit(type, (type * 3) % 17, type % 4);
    }
    const std::size_t placed = world.units.size();
    for (std::size_t i = 0; i < placed; ++i) {
        CUnit& unit = world.units[i];
        const CUnit& other = world.units[(i + 1) % placed];
        if (i % 2) {
            unit.GiveOrder(ORDER_ATTACK, other.tileX, other.tileY);
        } else {
            unit.GiveOrder(ORDER_MOVE, 16 - unit.tileX, 3 - unit.tileY);
        }
    }
    CFreeSlotGuard guard;
    for (int turn = 0; turn < kTurns; ++turn) {
        for (std::size_t i = 0; i < world.units.size(); ++i) {
            if (world.units[i].typeIndex >= 0) world.units[i].Update();
        }
        for (CUnit& unit : world.units) {
            if (unit.typeIndex >= 0) unit.Draw();
        }
        for (const std::string& fault : guard.Check(world)) Require(false, fault);
        for (const std::string& fault : CheckGameInvariants(world, nullptr, nullptr)) Require(false, fault);
        guard.Poison(world);
    }
    world.tileMap->window = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EnterScratchFolder();
    StartVideo();
    g_buttons = new CWindow(g_screen);
    for (const char* name : {"btnmove", "btnattack", "btnstop"}) {
        CWindow* button = new CWindow(g_screen);
        CopyText(button->name, name);
        g_buttons->AddChild(button);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    WriteInputFiles(std::string(reinterpret_cast<const char*>(data), size));
    g_world = new CWorld;
    g_world->LoadWorldDefs(kWorldFile);
    CheckTypes(*g_world);
    ShowPictures(*g_world);
    Play(*g_world);
    delete g_world;
    g_world = nullptr;
    return 0;
}
