// The button family: a pressed look, a press action and a release action.
#pragma once

#include <cstdint>

#include "ui/Window.h"

class CButton : public CWindow
{
public:
    explicit CButton(SDL_Surface* target);

    void Draw() override;
    void OnMouse(int x, int y, const SDL_MouseButtonEvent* event) override;

    /// Action of a press inside the button.
    virtual void OnPress();
    /// Action of a release inside the button.
    virtual void OnRelease();
    /// The release action without drawing; used by the keyboard shortcuts.
    virtual void Click();

    bool pressed;  ///< shows frame 1 while set, frame 0 otherwise
};

/// Opens the menu and drops the selection.
void ShowMenu();

class CShowMenuButton : public CButton
{
public:
    using CButton::CButton;
    void OnPress() override;
};

class CCancelButton : public CButton
{
public:
    using CButton::CButton;
    void OnRelease() override;
};

class CExitButton : public CButton
{
public:
    using CButton::CButton;
    void OnRelease() override;
};

/// Sets the pending order that the next playfield click gives.
class COrderButton : public CButton
{
public:
    COrderButton(SDL_Surface* target, int orderCode);
    void OnRelease() override;

    std::int32_t orderCode;  ///< order the button stands for
};

/// Gives its order to the selected unit at once.
class CCommandButton : public CButton
{
public:
    CCommandButton(SDL_Surface* target, int orderCode);
    void OnRelease() override;

    std::int32_t orderCode;  ///< order the button stands for
};

/// Creates a unit of one type on one tile.
class CSpawnButton : public CButton
{
public:
    CSpawnButton(SDL_Surface* target, int spawnType, int spawnX, int spawnY);
    void OnRelease() override;

    std::int32_t spawnType;  ///< unit type index to create
    std::int32_t spawnX;     ///< tile column of the new unit
    std::int32_t spawnY;     ///< tile row of the new unit
};
