// The mission file reader on arbitrary bytes, and a mission that reads
// without error played for a while by the computer against nobody on a
// small world of two unit types, as the game would play it: whatever the
// file says, no unit slot may be read out of the table, no free slot may
// carry a side, and every live unit stands on its own tile.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "ai/ComputerPlayer.h"
#include "mission/Mission.h"
#include "support/TestWorld.h"

namespace {

constexpr int kTurns = 300;

// Class 0 grass, 5 water, 9 rock; the tank takes grass, the boat water.
const std::vector<std::string> kMap = {
    "0000000000555555", "0000000000555555", "0000990000555555", "0000990000555555",
    "0000000000005555", "0000000000005555", "5555550000000000", "5555550000000000",
};

void CheckWorld(const CMission& mission, CWorld& world)
{
    for (std::size_t i = 0; i < world.units.size(); ++i) {
        const CUnit* unit = world.GetUnit(int(i));
        if (!unit) {
            Require(mission.SideOf(int(i)) < 0, "a free slot carries a side");
            continue;
        }
        const MapCell* cell = world.tileMap->CellAt(unit->tileX, unit->tileY);
        Require(cell && cell->occupant == int(i), "a live unit is not on its tile");
        Require(mission.SideOf(int(i)) >= 0 && std::size_t(mission.SideOf(int(i))) < mission.File().sides.size(),
                "a live unit has no declared side");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MissionFile file;
    std::vector<MissionError> errors;
    ReadMission(std::string(reinterpret_cast<const char*>(data), size), file, errors);
    if (!errors.empty()) return 0;

    CWorld world;
    SetTerrain(world, kMap);
    AddType(world, {0.5f}, 4.5f, 40);
    AddType(world, {99999.0f, 99999.0f, 99999.0f, 99999.0f, 99999.0f, 0.5f}, 5.5f, 30);
    if (!CheckMissionOnWorld(file, world).empty()) return 0;

    auto* mission = new CMission(file, world);
    world.SetRules(mission);
    for (std::size_t side = 1; side < file.sides.size(); ++side) {
        mission->AddSidePlayer(std::make_unique<CComputerPlayer>(int(side), file.seed, file.difficulty));
    }
    mission->Start();
    mission->BeginPlay();
    for (int turn = 0; turn < kTurns && mission->Phase() == MissionPhase::playing; ++turn) {
        for (std::size_t i = 0; i < world.units.size(); ++i) {
            if (world.units[i].typeIndex >= 0) world.units[i].Update();
        }
        world.rules->EndTurn();
        CheckWorld(*mission, world);
    }
    return 0;
}
