// One unit on the map: health, tile, drawing offset, order, route and the
// tiles that blocked it. Held by value in the world's unit table.
#pragma once

#include <cstdint>
#include <vector>

class CWorld;

/// A tile of the map, column and row.
struct TileXY
{
    std::int32_t x;
    std::int32_t y;
    bool operator==(const TileXY&) const = default;
};

class CUnit final
{
public:
    CUnit(CWorld* world, int typeIndex);

    // The nine virtual operations, in slot order: the handlers of orders 1
    // to 7, then GiveOrder and Update.
    virtual bool Move();
    virtual bool Hold();
    virtual bool Attack();
    virtual bool Defend();
    virtual bool Escort();
    virtual bool Repair();
    virtual bool Build();
    virtual void GiveOrder(int code, int x, int y);
    virtual bool Update();

    /// Puts the unit on a free tile of the map.
    bool Place(int x, int y);
    /// Frees the unit's tile.
    bool Leave();
    /// True when the tile one step away is inside the map and free; an
    /// occupied tile is added to blockedCells.
    bool CheckStep(int dx, int dy);
    /// The same test for a tile given absolutely.
    bool CheckCell(int x, int y);
    /// Moves the unit's occupancy one step.
    bool EnterCell(int dx, int dy);
    /// Tile distance to another unit; -1.0 when that slot holds no unit.
    double DistanceTo(int unitIndex);
    /// Deals one hit to the unit in slot target; removes it when its health
    /// drops below 1. False when the slot holds no unit.
    bool Strike(int target);
    /// Where the unit is drawn on the screen; false when it is out of view.
    bool ScreenPosition(int& x, int& y) const;
    /// Draws the unit's facing frame, and the marker when selected.
    void Draw();

    /// Plans a route from (startX, startY) to the goal.
    bool FindPath(int goalX, int goalY, int startX, int startY);
    /// The direction code of a step by the signs of dx and dy.
    static int StepDirection(int dx, int dy);

    std::int32_t health;               ///< hit points left
    std::int32_t typeIndex;            ///< type in the world's unitTypes; -1: free slot
    std::int32_t index;                ///< own slot in the unit table
    std::int32_t tileX;                ///< occupied tile, column
    std::int32_t tileY;                ///< occupied tile, row
    std::int32_t goalX;                ///< goal of the route; -1: none
    std::int32_t goalY;                ///< goal of the route; -1: none
    float offsetX;                     ///< drawing offset toward the next tile, pixels
    float offsetY;                     ///< drawing offset toward the next tile, pixels
    std::int32_t order;                ///< current order code
    std::vector<std::int8_t> path;     ///< route as direction codes, walking order
    std::vector<TileXY> blockedCells;  ///< occupied tiles met, oldest first
    std::int32_t pathPos;              ///< step under way; -1: no route
    std::int32_t direction;            ///< code of the current or last step
    std::int32_t targetUnit;           ///< attack target's unit index
    bool selected;                     ///< true while selected by the player
    CWorld* world;                     ///< the world the unit lives in; not owned
};
