// A mission's rules: sides, the units placed at start, the player's
// reinforcements, units that fight back, the computer sides' production,
// the objectives and the result. The world consults it as its rules object
// once per turn and at the few points where a side matters.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mission/MissionFile.h"
#include "world/Rules.h"

class CMission;
class CUnit;
class CWorld;

/// Where the mission stands.
enum class MissionPhase
{
    briefing,  ///< the briefing is shown; nothing moves
    playing,   ///< turns run
    victory,   ///< won; nothing moves
    defeat,    ///< lost; nothing moves
};

/// A computer side's player: reads the world and acts only through orders.
class CSidePlayer
{
public:
    virtual ~CSidePlayer() = default;
    /// Back to the state of the mission's start (playing again).
    virtual void Restart() = 0;
    /// Plays one turn.
    virtual void Play(const CMission& mission, CWorld& world) = 0;
    /// Adds its state to the state digest.
    virtual void AddToDigest(CDigest& digest) const = 0;
};

/// What the mission keeps of each slot of the unit table.
struct SlotRecord
{
    std::int32_t side = -1;        ///< -1: the slot holds no unit of the mission's
    std::int32_t production = -1;  ///< the production line that made it; -1: none
    std::int32_t reload = 0;       ///< turns until it may fight back again
};

/// True when the unit's order leaves it free to fight back: none, hold, stop.
bool FightsBack(const CUnit& unit);

/// Problems of a mission that only the world shows: unknown unit types,
/// units off the map, on closed terrain or on one tile, closed spawn tiles.
std::vector<MissionError> CheckMissionOnWorld(const MissionFile& mission, const CWorld& world);

class CMission final : public CRules
{
public:
    CMission(MissionFile file, CWorld& world);

    /// Adds a computer side's player; they play in the order added.
    void AddSidePlayer(std::unique_ptr<CSidePlayer> player);
    /// Puts the units of the mission on the map: the start of play, or the
    /// start again after a result (the world is emptied first).
    void Start();

    bool MayCommand(int unitIndex) const override;
    bool MaySpawn(int typeIndex) const override;
    void Spawned(int unitIndex) override;
    bool UnitsRun() const override;
    void EndTurn() override;
    int SideOf(int unitIndex) const override;
    bool MarkColour(int unitIndex, SideColour& colour) const override;
    void AddToDigest(CDigest& digest) const override;

    /// Ends the briefing; play begins.
    void BeginPlay();
    /// The enemy nearest to the unit within its attack range (by the
    /// attack's own distance; of equally near ones the lowest unit index);
    /// -1: none.
    int NearestEnemyInRange(int unitIndex) const;
    /// True when the two sides are enemies: the player and any computer
    /// side (computer sides are allies of one another).
    static bool Enemies(int sideA, int sideB) { return (sideA == kPlayerSide) != (sideB == kPlayerSide); }

    const MissionFile& File() const { return file; }
    MissionPhase Phase() const { return phase; }
    /// Turns played since play began.
    std::int32_t Turn() const { return turn; }
    /// The objective is met (keep: still alive).
    bool Met(std::size_t objective) const { return met[objective]; }
    /// Units of the side that died.
    std::int32_t Lost(int side) const;
    /// Units of the side's enemies that died: for the player every computer
    /// side's losses, for a computer side (with its allies) the player's.
    std::int32_t Destroyed(int side) const;
    std::int32_t Reinforcements(int typeIndex) const;
    /// The slot of a placed unit while it lives; -1 once it died.
    std::int32_t PlacedSlot(std::size_t unit) const { return placedSlots[unit]; }
    /// "mission TITLE: victory at turn T" (or defeat); empty while playing.
    std::string ResultLine() const;

private:
    void NoteDeaths();
    void FightBack();
    void Produce();
    void CheckObjectives();
    void Finish(MissionPhase result);
    /// Records a unit the mission made or the player created.
    void Enlist(int unitIndex, int side, int production);
    SlotRecord& Record(int unitIndex);

    MissionFile file;                                  ///< as read
    CWorld& world;                                     ///< the world played in
    std::vector<std::unique_ptr<CSidePlayer>> players; ///< the computer sides' players
    MissionPhase phase;
    std::int32_t turn;                                 ///< turns of play so far
    std::vector<SlotRecord> slots;                     ///< by unit index
    std::vector<std::int32_t> placedSlots;             ///< by placed unit: its slot; -1: dead or not placed
    std::vector<std::pair<int, MissionProduction>> productions;  ///< every side's, in side order, with its side
    std::vector<std::int32_t> productionTimers;        ///< by production: turns since the last spawn
    std::vector<std::int32_t> productionLive;          ///< by production: its live units
    std::vector<bool> met;                             ///< by objective
    std::vector<std::int32_t> losses;                  ///< by side: units that died
    std::array<std::int32_t, kReinforcementTypes> reinforcements;  ///< left to the player
    bool briefingTold = false;  ///< the briefing's cue went to the world's listener; no state of the game
};
