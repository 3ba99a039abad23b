// The panel that shows the selected unit's picture, name and health, and
// how many units are selected when there are more.
#pragma once

#include <cstdint>

#include "ui/Window.h"

class CUnitInfoPanel : public CWindow
{
public:
    explicit CUnitInfoPanel(SDL_Surface* target);

    void Draw() override;

    std::int32_t shownUnit;  ///< unit index shown; -1: none
    char unitName[10];       ///< the shown unit's type name, cut to fit
    char healthText[10];     ///< "%i/%i" health at selection, cut to fit
    char countText[24];      ///< "%i units" while more than one is selected
};
