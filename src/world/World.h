// The world: the tile map, the unit marker, the unit types, the unit table
// and its free slots.
#pragma once

#include <deque>
#include <istream>
#include <span>
#include <vector>

#include "gfx/ImagePalette.h"
#include "units/GroupMoves.h"
#include "units/Unit.h"
#include "world/GameEvents.h"

class CRules;
class CTileMap;
class CUnitType;

/// Most unit types a world file may declare; a larger count is cut to this.
constexpr int kMaxUnitTypes = 4096;

class CWorld
{
public:
    CWorld();
    ~CWorld();
    CWorld(const CWorld&) = delete;
    CWorld& operator=(const CWorld&) = delete;

    /// Reads the world definitions file: unit types and the unit marker.
    bool LoadWorldDefs(const char* fileName);
    /// Reads the unittypes section from an open reader; always true.
    bool LoadUnitTypes(std::istream& reader);

    /// The type at typeIndex, or null when no loaded type is there.
    CUnitType* GetType(int typeIndex) const;

    /// Creates a unit on tile (x, y); its unit index, or -1.
    int SpawnUnit(int typeIndex, int x, int y);
    /// Frees the slot of a live unit.
    bool RemoveUnit(int index);
    /// The live unit in slot index, or null (free slot or outside the table).
    CUnit* GetUnit(int index);

    /// Selection of a unit by the player (defined with the user interface).
    bool SelectUnit(int index);
    bool DeselectUnit(int index);
    /// Selects several live units: the first shown, the order buttons
    /// those that every one's type has (defined with the user interface).
    bool SelectUnits(std::span<const int> indices);
    /// Drops the player's selection of a unit that is leaving the world.
    void DropSelection(int index);

    /// Tells the listener, if any, what happened and where.
    void Report(GameEventKind kind, int typeIndex, int tileX, int tileY) const;
    /// Tells the listener, if any, that the player pressed a button.
    void ReportButton(const char* window) const;
    /// Puts rules in place of the current ones; the world owns them.
    void SetRules(CRules* newRules);

    CTileMap* tileMap;                  ///< the playfield's map; owned
    CRules* rules;                      ///< the rules in force; never null; owned
    CImagePalette unitMarker;           ///< drawn over the selected unit
    std::vector<CUnit> units;           ///< the unit table; slot = unit index
    std::vector<CUnitType*> unitTypes;  ///< slot = typeid; null: no type; owned
    std::deque<int> freeSlots;          ///< free unit indices, used as a stack
    std::vector<GroupMove> groupMoves;  ///< move orders given to groups, still under way
    CGameEventSink* events;             ///< told of what happens; null: nobody; not owned
};
