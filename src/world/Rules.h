// The rules that data may add to the game's own. The world holds one rules
// object: the sandbox's, which adds nothing, or a mission's. Which one is
// decided once at start-up; the code that consults it never asks which.
#pragma once

#include <array>
#include <cstdint>

class CDigest;

/// A side's colour, r g b.
using SideColour = std::array<std::uint8_t, 3>;

class CRules
{
public:
    virtual ~CRules() = default;

    /// True when the player may select and order the unit.
    virtual bool MayCommand(int /*unitIndex*/) const { return true; }
    /// True when a creation button may make a unit of the type now.
    virtual bool MaySpawn(int /*typeIndex*/) const { return true; }
    /// A creation button has made the unit.
    virtual void Spawned(int /*unitIndex*/) {}
    /// False while the units stand still (before play starts, after its end).
    virtual bool UnitsRun() const { return true; }
    /// Runs once every turn after the unit step.
    virtual void EndTurn() {}
    /// The unit's side; 0 is the player's, and every unit is the player's
    /// where there are no sides.
    virtual int SideOf(int /*unitIndex*/) const { return 0; }
    /// The colour the unit is marked with; false: no mark.
    virtual bool MarkColour(int /*unitIndex*/, SideColour& /*colour*/) const { return false; }
    /// Adds what the rules keep to the state digest.
    virtual void AddToDigest(CDigest& /*digest*/) const {}
};
