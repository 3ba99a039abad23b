// The mission's part of the screen: the briefing before play, the
// objectives and the reinforcements during play, the result window after
// it. Built only when the data folder holds a mission; a folder without
// one builds the screen exactly as before.
#pragma once

#include <SDL.h>

#include "ui/Window.h"

class CMission;

/// The mission file of a data folder; its presence turns the mission on.
inline constexpr const char* kMissionFile = "data/mission.dat";

/// Reads data/mission.dat when there is one, checks it against the world,
/// puts its rules and its computer players in place, places its units and
/// adds its windows to the screen. A mission with errors is reported (file
/// and line) and not played. False when no mission was put in place.
bool BuildMissionScreen();

/// While the briefing or the result window is up, takes every key and
/// mouse event (true); the briefing ends at a release, the result window's
/// buttons act on theirs. Otherwise, and without a mission, false.
bool MissionTakesEvent(const SDL_Event& event);

/// The mission played, or null.
CMission* PlayedMission();

/// Shows the mission's briefing, its objectives and the player's
/// reinforcements, and its result once it has one; draws nothing else.
class CMissionPanel : public CWindow
{
public:
    CMissionPanel(SDL_Surface* target, CMission& mission);
    void Draw() override;

    /// Screen rectangles of the result window's buttons.
    static SDL_Rect PlayAgainButton();
    static SDL_Rect QuitButton();

private:
    void DrawBriefing();
    void DrawObjectives();
    void DrawResult();

    CMission& mission;  ///< what is shown
};
