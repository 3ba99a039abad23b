// The window that shows the whole map in small tiles.
#pragma once

#include "ui/Window.h"

class CTileMap;

class CMinimapPanel : public CWindow
{
public:
    explicit CMinimapPanel(SDL_Surface* target);

    void Draw() override;

    CTileMap* minimap;  ///< the small-tile map; held, never released
};
