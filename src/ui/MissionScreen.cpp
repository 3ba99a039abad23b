// The mission's screen: putting a mission in place at start-up, its panel
// (briefing, objectives, reinforcements, result) and the events that the
// briefing and the result window take before the game sees them.
#include "ui/MissionScreen.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "ai/ComputerPlayer.h"
#include "defs/DataFiles.h"
#include "defs/Log.h"
#include "gfx/Font.h"
#include "gfx/TileMap.h"
#include "mission/Mission.h"
#include "ui/Buttons.h"
#include "ui/GameGlobals.h"
#include "ui/InputState.h"
#include "world/World.h"

namespace {

/// The mission being played; set once at start-up, null in the sandbox.
CMission* g_playedMission = nullptr;

constexpr int kLineHeight = 16;        ///< the font's line, pixels
constexpr int kMargin = 8;             ///< inner margin of the boxes
constexpr int kObjectivesX = 4;        ///< the objectives' corner on the playfield
constexpr int kObjectivesY = 4;
constexpr int kReinforcementsX = 488;  ///< between the status panel's buttons and its name
constexpr int kReinforcementsY = 433;
constexpr SDL_Rect kBriefingBox{40, 60, 560, 360};
constexpr SDL_Rect kResultBox{120, 120, 400, 240};
constexpr SDL_Rect kPlayAgainButton{160, 310, 140, 28};
constexpr SDL_Rect kQuitButton{340, 310, 140, 28};
constexpr SDLKey kPlayAgainKey = SDLK_r;

Uint32 Colour(SDL_Surface* surface, Uint8 r, Uint8 g, Uint8 b)
{
    return SDL_MapRGB(surface->format, r, g, b);
}

void FillBox(SDL_Surface* surface, SDL_Rect box, Uint32 border, Uint32 inside)
{
    SDL_FillRect(surface, &box, border);
    SDL_Rect inner{Sint16(box.x + 2), Sint16(box.y + 2), Uint16(box.w - 4), Uint16(box.h - 4)};
    SDL_FillRect(surface, &inner, inside);
}

void Text(SDL_Surface* surface, int x, int y, const std::string& text)
{
    if (g_font) g_font->DrawText(surface, x, y, text.c_str());
}

bool Inside(const SDL_Rect& box, int x, int y)
{
    return x >= box.x && y >= box.y && x < box.x + box.w && y < box.y + box.h;
}

/// The mission from its first start again, with the player's input as at start.
void PlayAgain(CMission& mission)
{
    mission.Start();
    if (g_input) {
        g_input->selectedUnit = -1;
        g_input->pendingOrder = 0;
        g_input->scrollDx = 0;
        g_input->scrollDy = 0;
    }
    if (g_world) {
        g_world->tileMap->scrollX = 0;
        g_world->tileMap->scrollY = 0;
    }
    if (g_root) {
        if (CWindow* menu = g_root->FindByName("menu")) menu->visible = false;
    }
}

/// Every error of a mission that cannot be played, as the tools print them.
void ReportErrors(const std::vector<MissionError>& errors)
{
    for (const MissionError& error : errors) {
        ErrorReport(FormatMissionError(kMissionFile, error).c_str(), "");
    }
    ErrorReport("The mission is not played: ", kMissionFile, " has errors");
}

}  // namespace

bool BuildMissionScreen()
{
    // The one test whether a mission is played: without its file the game
    // keeps the sandbox's rules and screen.
    if (!std::ifstream(kMissionFile)) return false;
    NoteDataFile(kMissionFile);
    MissionFile file;
    std::vector<MissionError> errors;
    if (LoadMission(kMissionFile, file, errors)) errors = CheckMissionOnWorld(file, *g_world);
    if (!errors.empty()) {
        ReportErrors(errors);
        return false;
    }

    auto* mission = new CMission(file, *g_world);
    for (std::size_t side = 1; side < file.sides.size(); ++side) {
        mission->AddSidePlayer(std::make_unique<CComputerPlayer>(int(side), file.seed, file.difficulty));
    }
    g_world->SetRules(mission);
    mission->Start();
    g_playedMission = mission;
    auto* panel = new CMissionPanel(g_screen, *mission);
    panel->visible = true;
    g_root->AddChild(panel);
    return true;
}

CMission* PlayedMission()
{
    return g_playedMission;
}

bool MissionTakesEvent(const SDL_Event& event)
{
    CMission* mission = g_playedMission;
    if (!mission || mission->Phase() == MissionPhase::playing) return false;
    const bool key = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP;
    const bool mouse = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP;
    if (!key && !mouse) return false;
    // q quits here as everywhere.
    if (key && event.key.keysym.sym == SDLK_q) return false;
    const bool release = event.type == SDL_KEYUP || event.type == SDL_MOUSEBUTTONUP;
    if (mission->Phase() == MissionPhase::briefing) {
        // The release starts play, so the press that went before it cannot
        // reach the game as half a click.
        if (release) mission->BeginPlay();
        return true;
    }
    // The result window.
    if (key) {
        if (release && event.key.keysym.sym == kPlayAgainKey) PlayAgain(*mission);
        return true;
    }
    if (release && Inside(kPlayAgainButton, event.button.x, event.button.y)) PlayAgain(*mission);
    if (release && Inside(kQuitButton, event.button.x, event.button.y)) std::exit(0);
    return true;
}

CMissionPanel::CMissionPanel(SDL_Surface* target, CMission& mission) : CWindow(target), mission(mission) {}

SDL_Rect CMissionPanel::PlayAgainButton()
{
    return kPlayAgainButton;
}

SDL_Rect CMissionPanel::QuitButton()
{
    return kQuitButton;
}

void CMissionPanel::Draw()
{
    if (!target) return;
    switch (mission.Phase()) {
    case MissionPhase::briefing: DrawBriefing(); break;
    case MissionPhase::playing: DrawObjectives(); break;
    case MissionPhase::victory:
    case MissionPhase::defeat: DrawObjectives(); DrawResult(); break;
    }
}

void CMissionPanel::DrawBriefing()
{
    const MissionFile& file = mission.File();
    FillBox(target, kBriefingBox, Colour(target, 200, 180, 120), Colour(target, 24, 24, 32));
    int y = kBriefingBox.y + kMargin;
    Text(target, kBriefingBox.x + kMargin, y, file.title);
    y += 2 * kLineHeight;
    for (const std::string& line : file.briefing) {
        Text(target, kBriefingBox.x + kMargin, y, line);
        y += kLineHeight;
    }
    Text(target, kBriefingBox.x + kMargin, kBriefingBox.y + kBriefingBox.h - kMargin - kLineHeight,
         "Press any key or click to start");
}

void CMissionPanel::DrawObjectives()
{
    const MissionFile& file = mission.File();
    int y = kObjectivesY;
    for (std::size_t i = 0; i < file.objectives.size(); ++i) {
        // A unit to keep is a condition, not a goal: it is never ticked.
        const bool keep = file.objectives[i].kind == ObjectiveKind::keep;
        const std::string tick = keep ? "[!] " : mission.Met(i) ? "[x] " : "[ ] ";
        Text(target, kObjectivesX, y, tick + ObjectiveText(file, file.objectives[i]));
        y += kLineHeight;
    }
    if (file.timelimit > 0) {
        Text(target, kObjectivesX, y, "Turns left: " + std::to_string(std::max(0, file.timelimit - mission.Turn())));
    }
    Text(target, kReinforcementsX, kReinforcementsY,
         "Tanks " + std::to_string(mission.Reinforcements(0)) + "  Boats " + std::to_string(mission.Reinforcements(1)));
}

void CMissionPanel::DrawResult()
{
    const MissionFile& file = mission.File();
    FillBox(target, kResultBox, Colour(target, 200, 180, 120), Colour(target, 24, 24, 32));
    const int x = kResultBox.x + kMargin;
    int y = kResultBox.y + kMargin;
    Text(target, x, y, mission.Phase() == MissionPhase::victory ? "Victory" : "Defeat");
    y += 2 * kLineHeight;
    // The game's turn is 20 ms.
    const int seconds = mission.Turn() / 50;
    char time[64];
    std::snprintf(time, sizeof time, "Mission time: %d turns (%d:%02d)", int(mission.Turn()), seconds / 60,
                  seconds % 60);
    Text(target, x, y, time);
    y += 2 * kLineHeight;
    for (std::size_t side = 0; side < file.sides.size(); ++side) {
        Text(target, x, y,
             file.sides[side].name + ": lost " + std::to_string(mission.Lost(int(side))) + ", destroyed " +
                 std::to_string(mission.Destroyed(int(side))));
        y += kLineHeight;
    }
    for (const auto& [box, label] : {std::pair{kPlayAgainButton, "Play again (r)"}, std::pair{kQuitButton, "Quit (q)"}}) {
        FillBox(target, box, Colour(target, 200, 180, 120), Colour(target, 64, 56, 40));
        Text(target, box.x + kMargin, box.y + (box.h - kLineHeight) / 2, label);
    }
}
