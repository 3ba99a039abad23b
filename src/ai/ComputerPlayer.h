// The computer's side in a mission: guards its base, answers when its
// units are hit, gathers attack waves and sends them at the player. It reads
// the world and acts only through CUnit::GiveOrder, with no clock and no
// randomness but its own seeded generator, so a mission plays the same
// every time and its replay with it.
#pragma once

#include <cstdint>
#include <vector>

#include "mission/Mission.h"

class CUnit;

class CComputerPlayer final : public CSidePlayer
{
public:
    /// The player of side, seeded from the mission's seed.
    CComputerPlayer(int side, std::uint32_t missionSeed, Difficulty difficulty);

    void Restart() override;
    void Play(const CMission& mission, CWorld& world) override;
    void AddToDigest(CDigest& digest) const override;

    /// Units of the wave under way, by unit index.
    const std::vector<std::int32_t>& Wave() const { return wave; }

private:
    /// The next number of the generator (xorshift, 32 bits).
    std::uint32_t Next();
    /// The player's unit this difficulty aims a wave at; -1: none left.
    int ChooseTarget(const CMission& mission, CWorld& world, const CUnit* from);
    /// Gives the unit an attack on target unless it is resting or has an
    /// enemy in range already (its fighting back deals with that one).
    void Send(const CMission& mission, CWorld& world, CUnit& unit, int target);
    /// Moves a unit off the spawn tile it was made on.
    void ClearSpawn(const CMission& mission, CWorld& world, CUnit& unit);

    std::int32_t side;                       ///< the side played
    Difficulty difficulty;                   ///< sets wave size, pace and aim
    std::uint32_t seed;                      ///< the generator's first state
    std::uint32_t state;                     ///< the generator's state, never 0
    std::int32_t sinceWave;                  ///< turns since the last wave set out
    std::int32_t waveTarget;                 ///< the wave's target unit; -1: none
    std::vector<std::int32_t> wave;          ///< the wave's units, by unit index
    std::vector<std::int32_t> lastHealth;    ///< by unit index: health seen last turn
    std::vector<std::int32_t> restUntil;     ///< by unit index: no new order before this turn
    std::int32_t ordersLeft = 0;             ///< routes it may still plan this turn
};
