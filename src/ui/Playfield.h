// The window that shows the map and the units and turns clicks on it into
// selections and orders.
#pragma once

#include "ui/Window.h"

class CPlayfield : public CWindow
{
public:
    using CWindow::CWindow;

    void Draw() override;
    void OnMouse(int x, int y, const SDL_MouseButtonEvent* event) override;
};
