// The one input and selection state: the selected unit, the pending order
// and the scroll direction.
#pragma once

#include <cstdint>

class CWorld;

class CInputState
{
public:
    CInputState();

    /// Creates a unit through the world; true when one was created.
    bool SpawnUnit(int typeIndex, int x, int y);
    /// Gives the selected unit of world the player's order on tile (x, y),
    /// and tells the world's listener when the unit took it.
    void OrderSelectedUnit(CWorld& world, int code, int x, int y) const;

    std::int32_t selectedUnit;  ///< selected unit index; -1: none
    std::int32_t pendingOrder;  ///< order a playfield click gives; 0: none
    std::int32_t scrollDx;      ///< horizontal scroll direction, -1, 0 or +1
    std::int32_t scrollDy;      ///< vertical scroll direction, -1, 0 or +1
};
