// The window that shows the map and the units and turns clicks on it into
// selections and orders; with group control also drags into boxes.
#pragma once

#include "ui/Window.h"

/// A press and a release further apart than this on either axis, in
/// pixels, make a box rather than a click.
constexpr int kDragPixels = 4;

class CPlayfield : public CWindow
{
public:
    using CWindow::CWindow;
    ~CPlayfield() override;

    void Draw() override;
    void OnMouse(int x, int y, const SDL_MouseButtonEvent* event) override;

    /// Draws the box being dragged from the press to the pointer at
    /// playfield pixel (pointerX, pointerY), if the two are far enough
    /// apart to make one.
    void DrawBox(int pointerX, int pointerY);

private:
    /// The box's edges are blitted from these, made at the first box: a
    /// blit is the one way of drawing that every build of the game shares.
    SDL_Surface* boxRow = nullptr;     ///< one white row as wide as the playfield
    SDL_Surface* boxColumn = nullptr;  ///< one white column as high as the playfield
};
