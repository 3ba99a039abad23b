// The window that shows the map in small tiles: from its top-left cell, or,
// when its section says so, the whole map with the playfield's view and the
// units, moving the view where it is clicked.
#pragma once

#include "gfx/MinimapImage.h"
#include "ui/Window.h"

class CTileMap;
class CUnit;

/// The key of the minimap's section that switches on the whole-map minimap.
inline constexpr const char* kWholeMapKey = "wholemap";

/// The colour of a unit's dot on the minimap. The game has one side, so
/// every unit has the same; this is where a side's colour would be chosen.
SDL_Color MinimapDotColour(const CUnit& unit);

class CMinimapPanel : public CWindow
{
public:
    explicit CMinimapPanel(SDL_Surface* target);

    void Draw() override;
    /// A whole-map minimap: the left button's press on the map starts a
    /// drag that centres the view under the mouse. Otherwise nothing.
    void OnMouse(int x, int y, const SDL_MouseButtonEvent* event) override;
    /// The window keys, then the optional wholemap key.
    bool Load(const char* fileName, const char* sectionName) override;

    /// Holds map as the minimap. A whole-map minimap draws its picture now,
    /// of the world's map (which must be loaded) in the tiles of map.
    void SetMinimap(CTileMap* map);
    /// During a drag, the mouse at screen pixel (x, y): the view centres on
    /// the cell there, the nearest edge cell when off the map; released
    /// ends the drag. Nothing while no drag is held.
    void DragTo(int screenX, int screenY, bool released);

    CTileMap* minimap;   ///< the small-tile map; held, never released
    bool wholeMap;       ///< wholemap set: whole map, view, units and clicks
    bool dragging;       ///< the left button, pressed on the map, is held
    CMinimapImage image; ///< the whole map, drawn once; empty unless wholeMap
};
