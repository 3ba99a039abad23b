// The minimap panel: draws its small-tile map; its own image is never shown.
#include "ui/MinimapPanel.h"

#include "gfx/TileMap.h"

CMinimapPanel::CMinimapPanel(SDL_Surface* target) : CWindow(target), minimap(nullptr) {}

void CMinimapPanel::Draw()
{
    if (visible && minimap) minimap->Draw();
}
