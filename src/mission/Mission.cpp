// A mission's rules, turn by turn: deaths noted, idle units fighting back,
// the computer sides producing and playing, the objectives checked. The
// order within a turn is fixed (after the unit step: deaths, fight back,
// production, computer players, objectives), and every walk over the unit
// table goes in ascending unit index, as the unit step does.
#include "mission/Mission.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "defs/Digest.h"
#include "gfx/TileMap.h"
#include "units/Orders.h"
#include "units/Unit.h"
#include "world/UnitType.h"
#include "world/World.h"

namespace {

/// True when a unit of type may stand on the tile: on the map and not closed.
bool OpenTo(const CWorld& world, const CUnitType& type, int x, int y)
{
    const MapCell* cell = world.tileMap->CellAt(x, y);
    return cell && type.TerrainFactor(cell->terrain) != kImpassable;
}

/// The production's turns between two units, in quarters of the mission's
/// figure, by difficulty: easy, normal, hard.
constexpr std::int64_t kProductionPace[kDifficulties] = {8, 4, 3};

std::string TileText(int x, int y)
{
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

}  // namespace

bool FightsBack(const CUnit& unit)
{
    return unit.order == ORDER_NONE || unit.order == ORDER_HOLD || unit.order == ORDER_STOP;
}

std::vector<MissionError> CheckMissionOnWorld(const MissionFile& mission, const CWorld& world)
{
    std::vector<MissionError> errors;
    std::vector<TileXY> taken;
    for (std::size_t i = 0; i < mission.units.size(); ++i) {
        const MissionUnit& unit = mission.units[i];
        const std::string section = "[unit" + std::to_string(i) + "] ";
        const CUnitType* type = world.GetType(unit.type);
        if (!type) {
            errors.push_back({unit.line, section + "no unit type has typeid " + std::to_string(unit.type)});
            continue;
        }
        if (!world.tileMap->CellAt(unit.x, unit.y)) {
            errors.push_back({unit.line, section + "tile " + TileText(unit.x, unit.y) + " is off the map"});
            continue;
        }
        if (!OpenTo(world, *type, unit.x, unit.y)) {
            errors.push_back({unit.line, section + "tile " + TileText(unit.x, unit.y) + " is closed to " + type->name});
        }
        const TileXY tile{unit.x, unit.y};
        if (std::find(taken.begin(), taken.end(), tile) != taken.end()) {
            errors.push_back({unit.line, section + "another unit already stands on " + TileText(unit.x, unit.y)});
        }
        taken.push_back(tile);
    }
    for (std::size_t side = 0; side < mission.sides.size(); ++side) {
        for (const MissionProduction& production : mission.sides[side].production) {
            const std::string section = "[side" + std::to_string(side) + "] production: ";
            const CUnitType* type = world.GetType(production.type);
            if (!type) {
                errors.push_back({production.line, section + "no unit type has typeid " + std::to_string(production.type)});
            } else if (!OpenTo(world, *type, production.x, production.y)) {
                errors.push_back({production.line, section + "spawn tile " + TileText(production.x, production.y) +
                                                       " is off the map or closed to " + type->name});
            }
        }
    }
    return errors;
}

CMission::CMission(MissionFile missionFile, CWorld& world)
    : file(std::move(missionFile)), world(world), phase(MissionPhase::briefing), turn(0), reinforcements{}
{
    for (std::size_t side = 0; side < file.sides.size(); ++side) {
        for (MissionProduction production : file.sides[side].production) {
            // The difficulty sets the production's pace too: the computer
            // makes its units half as fast on easy, half as fast again on hard.
            production.every = std::max<std::int32_t>(
                1, std::int32_t(std::int64_t(production.every) * kProductionPace[std::size_t(file.difficulty)] / 4));
            productions.emplace_back(int(side), production);
        }
    }
}

void CMission::AddSidePlayer(std::unique_ptr<CSidePlayer> player)
{
    players.push_back(std::move(player));
}

void CMission::Start()
{
    // A fresh table, as at the first start, so that playing again plays the
    // same game slot for slot.
    for (std::size_t i = 0; i < world.units.size(); ++i) world.RemoveUnit(int(i));
    world.units.clear();
    world.freeSlots.clear();

    turn = 0;
    for (const auto& player : players) player->Restart();
    slots.clear();
    placedSlots.assign(file.units.size(), -1);
    productionTimers.assign(productions.size(), 0);
    productionLive.assign(productions.size(), 0);
    losses.assign(file.sides.size(), 0);
    reinforcements = file.sides.empty() ? decltype(reinforcements){} : file.sides[kPlayerSide].reinforcements;

    for (std::size_t i = 0; i < file.units.size(); ++i) {
        const MissionUnit& placed = file.units[i];
        const int index = world.SpawnUnit(placed.type, placed.x, placed.y);
        CUnit* unit = world.GetUnit(index);
        if (!unit) continue;
        if (placed.health > 0) unit->health = placed.health;
        unit->direction = placed.facing;
        placedSlots[i] = index;
        Enlist(index, placed.side, -1);
    }
    met.assign(file.objectives.size(), false);
    for (std::size_t i = 0; i < file.objectives.size(); ++i) {
        met[i] = file.objectives[i].kind == ObjectiveKind::keep;
    }
    phase = file.briefing.empty() ? MissionPhase::playing : MissionPhase::briefing;
    briefingTold = false;
}

void CMission::BeginPlay()
{
    if (phase == MissionPhase::briefing) phase = MissionPhase::playing;
}

SlotRecord& CMission::Record(int unitIndex)
{
    if (std::size_t(unitIndex) >= slots.size()) slots.resize(std::size_t(unitIndex) + 1);
    return slots[std::size_t(unitIndex)];
}

void CMission::Enlist(int unitIndex, int side, int production)
{
    if (unitIndex < 0) return;
    SlotRecord& record = Record(unitIndex);
    record = SlotRecord{side, production, 0};
}

bool CMission::MayCommand(int unitIndex) const
{
    return phase == MissionPhase::playing && SideOf(unitIndex) == kPlayerSide;
}

bool CMission::MaySpawn(int typeIndex) const
{
    return phase == MissionPhase::playing && typeIndex >= 0 && typeIndex < kReinforcementTypes &&
           reinforcements[std::size_t(typeIndex)] > 0;
}

void CMission::Spawned(int unitIndex)
{
    const CUnit* unit = world.GetUnit(unitIndex);
    if (!unit || unit->typeIndex >= kReinforcementTypes) return;
    --reinforcements[std::size_t(unit->typeIndex)];
    Enlist(unitIndex, kPlayerSide, -1);
}

bool CMission::UnitsRun() const
{
    return phase == MissionPhase::playing;
}

int CMission::SideOf(int unitIndex) const
{
    if (unitIndex < 0 || std::size_t(unitIndex) >= slots.size()) return -1;
    return slots[std::size_t(unitIndex)].side;
}

bool CMission::MarkColour(int unitIndex, SideColour& colour) const
{
    const int side = SideOf(unitIndex);
    if (side < 0 || std::size_t(side) >= file.sides.size()) return false;
    colour = file.sides[std::size_t(side)].colour;
    return true;
}

std::int32_t CMission::Reinforcements(int typeIndex) const
{
    if (typeIndex < 0 || typeIndex >= kReinforcementTypes) return 0;
    return reinforcements[std::size_t(typeIndex)];
}

std::int32_t CMission::Lost(int side) const
{
    return side >= 0 && std::size_t(side) < losses.size() ? losses[std::size_t(side)] : 0;
}

std::int32_t CMission::Destroyed(int side) const
{
    std::int32_t destroyed = 0;
    for (std::size_t other = 0; other < losses.size(); ++other) {
        if (Enemies(side, int(other))) destroyed += losses[other];
    }
    return destroyed;
}

void CMission::EndTurn()
{
    // The briefing's cue on its first turn on screen, once the start-up has
    // opened what listens.
    if (phase == MissionPhase::briefing && !briefingTold) {
        world.Report(GameEventKind::briefing, kNoSubject, kNoSubject, kNoSubject);
        briefingTold = true;
    }
    if (phase != MissionPhase::playing) return;
    ++turn;
    NoteDeaths();
    FightBack();
    NoteDeaths();
    Produce();
    for (const auto& player : players) player->Play(*this, world);
    CheckObjectives();
}

void CMission::NoteDeaths()
{
    // A slot freed since the last look held a unit that died: slots are
    // only ever taken again by a spawn, and every spawn is recorded.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        SlotRecord& record = slots[i];
        if (record.side < 0 || world.GetUnit(int(i))) continue;
        if (std::size_t(record.side) < losses.size()) ++losses[std::size_t(record.side)];
        if (record.production >= 0) --productionLive[std::size_t(record.production)];
        for (std::int32_t& slot : placedSlots) {
            if (slot == int(i)) slot = -1;
        }
        record = SlotRecord{};
    }
}

void CMission::FightBack()
{
    for (std::size_t i = 0; i < slots.size(); ++i) {
        SlotRecord& record = slots[i];
        if (record.reload > 0) --record.reload;
        CUnit* unit = world.GetUnit(int(i));
        if (!unit || record.side < 0 || record.reload > 0 || !FightsBack(*unit)) continue;
        const int target = NearestEnemyInRange(int(i));
        if (target < 0) continue;
        unit->Strike(target);
        if (const CUnitType* type = world.GetType(unit->typeIndex)) record.reload = type->reload;
    }
}

int CMission::NearestEnemyInRange(int unitIndex) const
{
    CUnit* unit = world.GetUnit(unitIndex);
    const CUnitType* type = unit ? world.GetType(unit->typeIndex) : nullptr;
    const int side = SideOf(unitIndex);
    if (!type || side < 0 || !(type->attackrange > 0.0f)) return -1;

    // Only the cells within range are looked at, so the cost does not grow
    // with the army.
    const CTileMap& map = *world.tileMap;
    const int reach = int(std::min<double>(std::ceil(type->attackrange), std::max(map.width, map.height)));
    int target = -1;
    double nearest = 0.0;
    for (int y = std::max(0, unit->tileY - reach); y <= std::min(map.height - 1, unit->tileY + reach); ++y) {
        for (int x = std::max(0, unit->tileX - reach); x <= std::min(map.width - 1, unit->tileX + reach); ++x) {
            const MapCell* cell = map.CellAt(x, y);
            const int other = cell ? cell->occupant : -1;
            if (other < 0 || other == unitIndex || !world.GetUnit(other)) continue;
            if (!Enemies(side, SideOf(other))) continue;
            const double distance = unit->DistanceTo(other);
            if (!(distance < type->attackrange)) continue;
            if (target < 0 || distance < nearest || (distance == nearest && other < target)) {
                target = other;
                nearest = distance;
            }
        }
    }
    return target;
}

void CMission::Produce()
{
    for (std::size_t p = 0; p < productions.size(); ++p) {
        const auto& [side, production] = productions[p];
        std::int32_t& timer = productionTimers[p];
        // A production that is due stays due until its unit is made: a
        // taken spawn tile or a full cap only delays it.
        if (timer < production.every) ++timer;
        if (timer < production.every || productionLive[p] >= production.cap) continue;
        const int index = world.SpawnUnit(production.type, production.x, production.y);
        if (index < 0) continue;
        Enlist(index, side, int(p));
        ++productionLive[p];
        timer = 0;
    }
}

void CMission::CheckObjectives()
{
    // Destroy is met when no unit of a computer side is alive and at least
    // one has been destroyed, so that an enemy whose production has not yet
    // made its first unit is not beaten before it comes.
    bool enemyAlive = false;
    bool playerAlive = false;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].side < 0 || !world.GetUnit(int(i))) continue;
        (slots[i].side == kPlayerSide ? playerAlive : enemyAlive) = true;
    }

    bool keptLost = false;
    bool allMet = true;
    for (std::size_t o = 0; o < file.objectives.size(); ++o) {
        const MissionObjective& objective = file.objectives[o];
        switch (objective.kind) {
        case ObjectiveKind::destroy: met[o] = met[o] || (!enemyAlive && Destroyed(kPlayerSide) > 0); break;
        case ObjectiveKind::reach:
            for (std::size_t i = 0; !met[o] && i < slots.size(); ++i) {
                const CUnit* unit = world.GetUnit(int(i));
                met[o] = unit && slots[i].side == kPlayerSide &&
                         file.areas[std::size_t(objective.area)].Contains(unit->tileX, unit->tileY);
            }
            break;
        case ObjectiveKind::survive: met[o] = met[o] || turn >= objective.turns; break;
        case ObjectiveKind::keep:
            met[o] = placedSlots[std::size_t(objective.unit)] >= 0;
            keptLost = keptLost || !met[o];
            break;
        }
        if (objective.kind != ObjectiveKind::keep) allMet = allMet && met[o];
    }

    // A kept unit's death outweighs objectives met in the same turn; the
    // objectives met in time outweigh the time running out.
    const bool beaten = !playerAlive && reinforcements[0] <= 0 && reinforcements[1] <= 0;
    if (keptLost) {
        Finish(MissionPhase::defeat);
    } else if (allMet) {
        Finish(MissionPhase::victory);
    } else if (beaten || (file.timelimit > 0 && turn >= file.timelimit)) {
        Finish(MissionPhase::defeat);
    }
}

void CMission::Finish(MissionPhase result)
{
    phase = result;
    std::printf("%s\n", ResultLine().c_str());
    std::fflush(stdout);
    world.Report(result == MissionPhase::victory ? GameEventKind::victory : GameEventKind::defeat, kNoSubject,
                 kNoSubject, kNoSubject);
}

std::string CMission::ResultLine() const
{
    if (phase != MissionPhase::victory && phase != MissionPhase::defeat) return {};
    return "mission " + file.title + ": " + (phase == MissionPhase::victory ? "victory" : "defeat") + " at turn " +
           std::to_string(turn);
}

void CMission::AddToDigest(CDigest& digest) const
{
    digest.AddI32(std::int32_t(phase));
    digest.AddI32(turn);
    for (const std::int32_t left : reinforcements) digest.AddI32(left);
    digest.AddU32(std::uint32_t(slots.size()));
    for (const SlotRecord& record : slots) {
        digest.AddI32(record.side);
        digest.AddI32(record.production);
        digest.AddI32(record.reload);
    }
    for (const std::int32_t slot : placedSlots) digest.AddI32(slot);
    for (std::size_t p = 0; p < productions.size(); ++p) {
        digest.AddI32(productionTimers[p]);
        digest.AddI32(productionLive[p]);
    }
    for (const bool objective : met) digest.AddBool(objective);
    for (const std::int32_t lost : losses) digest.AddI32(lost);
    for (const auto& player : players) player->AddToDigest(digest);
}
