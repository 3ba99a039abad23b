// The one input and selection state: the selected unit, the pending order
// and the scroll direction; with group control also the other selected
// units, the kept groups, the held modifier keys and a press on the map.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

/// Number keys that keep a group: 1 to 9.
constexpr int kGroupCount = 9;

class CWorld;

class CInputState
{
public:
    CInputState();

    /// Creates a unit through the world; true when one was created.
    bool SpawnUnit(int typeIndex, int x, int y);

    std::int32_t selectedUnit;  ///< selected unit index (the first one shown); -1: none
    std::int32_t pendingOrder;  ///< order a playfield click gives; 0: none
    std::int32_t scrollDx;      ///< horizontal scroll direction, -1, 0 or +1
    std::int32_t scrollDy;      ///< vertical scroll direction, -1, 0 or +1

    bool groupControl;                         ///< box, groups and group orders on; set once from the data
    std::vector<std::int32_t> alsoSelected;    ///< the selected units besides selectedUnit, ascending
    std::array<std::vector<std::int32_t>, kGroupCount> groups;  ///< kept groups, keys 1 to 9, ascending
    bool shiftHeld;                            ///< a shift key is down
    bool ctrlHeld;                             ///< a control key is down
    std::int32_t pressX;                       ///< playfield pixel of a left press; -1: none
    std::int32_t pressY;                       ///< playfield pixel of a left press; -1: none
};
