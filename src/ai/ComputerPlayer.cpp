// The computer player's turn, in a fixed order: units that were hit answer,
// the guards go for intruders near the base, a wave sets out when its pace
// and its size allow, the wave's units are sent at its target, and a unit
// just made leaves its spawn tile. A unit
// with an enemy in range is left to fight back; a unit just ordered rests
// a while, so that a unit with no way to its target does not plan a route
// every turn.
#include "ai/ComputerPlayer.h"

#include <algorithm>
#include <cstdlib>

#include "defs/Digest.h"
#include "units/Orders.h"
#include "gfx/TileMap.h"
#include "units/Unit.h"
#include "world/UnitType.h"
#include "world/World.h"

namespace {

/// Turns a unit waits after an order before it is given another.
constexpr std::int32_t kRestTurns = 20;
/// Turns after which a unit still under way gives up its order: one that
/// waits for a blocked tile would otherwise never fight back.
constexpr std::int32_t kGiveUpTurns = 400;
/// Routes the player plans at most in one turn: a wave setting out is sent
/// over a few turns rather than all in one, which would take longer than a
/// frame on a large map.
constexpr int kOrdersPerTurn = 4;
/// How far from its spawn tile a unit just made is moved, at the least.
constexpr int kSpawnClearance = 2;
/// Mixes the side into the mission's seed, so that two sides differ.
constexpr std::uint32_t kSideMix = 0x9e3779b9u;

/// The live unit nearest to (x, y) among candidates; ties: lowest index.
int NearestTo(CWorld& world, const std::vector<int>& candidates, int x, int y)
{
    int best = -1;
    std::int64_t bestDistance = 0;
    for (const int index : candidates) {
        const CUnit* unit = world.GetUnit(index);
        if (!unit) continue;
        const std::int64_t dx = std::int64_t(unit->tileX) - x;
        const std::int64_t dy = std::int64_t(unit->tileY) - y;
        const std::int64_t distance = dx * dx + dy * dy;
        if (best < 0 || distance < bestDistance) {
            best = index;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

CComputerPlayer::CComputerPlayer(int side, std::uint32_t missionSeed, Difficulty difficulty)
    : side(side), difficulty(difficulty), seed((missionSeed ^ (kSideMix * std::uint32_t(side))) | 1u), state(seed),
      sinceWave(0), waveTarget(-1)
{
}

void CComputerPlayer::Restart()
{
    state = seed;
    sinceWave = 0;
    waveTarget = -1;
    wave.clear();
    lastHealth.clear();
    restUntil.clear();
}

std::uint32_t CComputerPlayer::Next()
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

int CComputerPlayer::ChooseTarget(const CMission& mission, CWorld& world, const CUnit* from)
{
    std::vector<int> targets;
    for (std::size_t i = 0; i < world.units.size(); ++i) {
        if (world.GetUnit(int(i)) && mission.SideOf(int(i)) == kPlayerSide) targets.push_back(int(i));
    }
    if (targets.empty()) return -1;
    switch (difficulty) {
    case Difficulty::easy: return targets[Next() % targets.size()];
    case Difficulty::normal: return from ? NearestTo(world, targets, from->tileX, from->tileY) : targets.front();
    case Difficulty::hard: {
        // A unit the player must keep first, else the weakest.
        const MissionFile& file = mission.File();
        for (const MissionObjective& objective : file.objectives) {
            if (objective.kind != ObjectiveKind::keep) continue;
            const int kept = mission.PlacedSlot(std::size_t(objective.unit));
            if (kept >= 0 && world.GetUnit(kept)) return kept;
        }
        return *std::min_element(targets.begin(), targets.end(), [&world](int a, int b) {
            return world.GetUnit(a)->health < world.GetUnit(b)->health;
        });
    }
    }
    return -1;
}

void CComputerPlayer::Send(const CMission& mission, CWorld& world, CUnit& unit, int target)
{
    const CUnit* aim = world.GetUnit(target);
    if (!aim || ordersLeft <= 0 || !FightsBack(unit) || restUntil[std::size_t(unit.index)] > mission.Turn()) return;
    if (mission.NearestEnemyInRange(unit.index) >= 0) return;
    unit.GiveOrder(ORDER_ATTACK, aim->tileX, aim->tileY);
    restUntil[std::size_t(unit.index)] = mission.Turn() + kRestTurns;
    --ordersLeft;
}

void CComputerPlayer::Play(const CMission& mission, CWorld& world)
{
    const MissionBehaviour& behaviour = mission.File().sides[std::size_t(side)].behaviour;
    const std::size_t level = std::size_t(difficulty);
    lastHealth.resize(world.units.size(), 0);
    restUntil.resize(world.units.size(), 0);
    ordersLeft = kOrdersPerTurn;

    const auto ours = [&](int index) { return world.GetUnit(index) && mission.SideOf(index) == side; };
    std::erase_if(wave, [&](std::int32_t index) { return !ours(index); });
    if (waveTarget >= 0 && !(world.GetUnit(waveTarget) && mission.SideOf(waveTarget) == kPlayerSide)) waveTarget = -1;

    std::vector<int> home;
    std::vector<int> players;
    for (std::size_t i = 0; i < world.units.size(); ++i) {
        const int index = int(i);
        if (ours(index) && std::find(wave.begin(), wave.end(), index) == wave.end()) home.push_back(index);
        if (world.GetUnit(index) && mission.SideOf(index) == kPlayerSide) players.push_back(index);
    }

    // A unit under way stops where an enemy comes into range, so that it
    // fights back, and gives up an order that has taken too long.
    for (std::size_t i = 0; i < world.units.size(); ++i) {
        CUnit* unit = world.GetUnit(int(i));
        if (!unit || !ours(int(i)) || FightsBack(*unit)) continue;
        const bool tooLong = mission.Turn() - (restUntil[i] - kRestTurns) > kGiveUpTurns;
        if (tooLong || mission.NearestEnemyInRange(int(i)) >= 0) unit->GiveOrder(ORDER_STOP, 0, 0);
    }

    // Units hit since the last turn answer: they go for the nearest of the
    // player's units.
    for (std::size_t i = 0; i < world.units.size(); ++i) {
        CUnit* unit = world.GetUnit(int(i));
        if (!unit || !ours(int(i))) continue;
        if (unit->health < lastHealth[i]) Send(mission, world, *unit, NearestTo(world, players, unit->tileX, unit->tileY));
    }

    // The guards go for the intruder nearest to the base.
    const auto& productions = mission.File().sides[std::size_t(side)].production;
    const bool based = behaviour.guardX >= 0 || !productions.empty();
    const int baseX = behaviour.guardX >= 0 ? behaviour.guardX : based ? productions.front().x : 0;
    const int baseY = behaviour.guardX >= 0 ? behaviour.guardY : based ? productions.front().y : 0;
    const int intruder = based ? NearestTo(world, players, baseX, baseY) : -1;
    if (const CUnit* near = world.GetUnit(intruder)) {
        const std::int64_t dx = std::int64_t(near->tileX) - baseX;
        const std::int64_t dy = std::int64_t(near->tileY) - baseY;
        const std::int64_t radius = behaviour.guardRadius;
        if (dx * dx + dy * dy <= radius * radius) {
            for (const int index : home) Send(mission, world, *world.GetUnit(index), intruder);
        }
    }

    // A wave sets out once the pace allows and enough units are at home
    // besides the guards; the guards are the home units of lowest index.
    ++sinceWave;
    const std::size_t guards = std::size_t(behaviour.guards);
    const std::size_t size = std::size_t(behaviour.wave[level]);
    if (wave.empty() && sinceWave >= behaviour.pace[level] && home.size() >= guards + size) {
        wave.assign(home.begin() + std::ptrdiff_t(guards), home.begin() + std::ptrdiff_t(guards + size));
        sinceWave = 0;
        waveTarget = -1;
    }
    if (!wave.empty()) {
        if (waveTarget < 0) waveTarget = ChooseTarget(mission, world, world.GetUnit(wave.front()));
        for (const int index : wave) Send(mission, world, *world.GetUnit(index), waveTarget);
    }

    // A unit just made leaves its spawn tile, so that the production can
    // make the next one.
    for (const MissionProduction& production : productions) {
        const MapCell* spawn = world.tileMap->CellAt(production.x, production.y);
        CUnit* made = spawn ? world.GetUnit(spawn->occupant) : nullptr;
        if (!made || !ours(made->index) || std::find(wave.begin(), wave.end(), made->index) != wave.end()) continue;
        ClearSpawn(mission, world, *made);
    }

    for (std::size_t i = 0; i < world.units.size(); ++i) {
        const CUnit* unit = world.GetUnit(int(i));
        lastHealth[i] = unit ? unit->health : 0;
    }
}

void CComputerPlayer::ClearSpawn(const CMission& mission, CWorld& world, CUnit& unit)
{
    if (ordersLeft <= 0 || !FightsBack(unit) || restUntil[std::size_t(unit.index)] > mission.Turn()) return;
    const CUnitType* type = world.GetType(unit.typeIndex);
    if (!type) return;
    // The first free tile open to the unit on the rings around the spawn
    // tile, row by row; two tiles away first, so the next unit has room.
    for (int ring = kSpawnClearance; ring <= kSpawnClearance + 2; ++ring) {
        for (int dy = -ring; dy <= ring; ++dy) {
            for (int dx = -ring; dx <= ring; ++dx) {
                if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
                const MapCell* cell = world.tileMap->CellAt(unit.tileX + dx, unit.tileY + dy);
                if (!cell || cell->occupant >= 0 || type->TerrainFactor(cell->terrain) == kImpassable) continue;
                unit.GiveOrder(ORDER_MOVE, unit.tileX + dx, unit.tileY + dy);
                restUntil[std::size_t(unit.index)] = mission.Turn() + kRestTurns;
                --ordersLeft;
                return;
            }
        }
    }
}

void CComputerPlayer::AddToDigest(CDigest& digest) const
{
    digest.AddI32(side);
    digest.AddU32(state);
    digest.AddI32(sinceWave);
    digest.AddI32(waveTarget);
    digest.AddU32(std::uint32_t(wave.size()));
    for (const std::int32_t index : wave) digest.AddI32(index);
    digest.AddU32(std::uint32_t(lastHealth.size()));
    for (std::size_t i = 0; i < lastHealth.size(); ++i) {
        digest.AddI32(lastHealth[i]);
        digest.AddI32(restUntil[i]);
    }
}
