// What happened in the game, told to whoever listens (the sound): the
// game's one door to the senses. Listening never changes the game.
#pragma once

#include <cstdint>

/// The moments a listener is told about.
enum class GameEventKind
{
    unitCreated,    ///< a unit was put on the map; subject: its type
    unitSelected,   ///< the player selected a unit; subject: its type
    unitDestroyed,  ///< a unit's health fell below 1; subject: its type
    orderMove,      ///< a unit took the player's move order; subject: its type
    orderAttack,    ///< a unit took the player's attack order; subject: its type
    orderStop,      ///< a unit took the player's stop order; subject: its type
    shot,           ///< a unit fired; subject: its type
    hit,            ///< a unit was hit; subject: its type
    briefing,       ///< a mission's briefing opened; no subject, no tile
    victory,        ///< the player won; no subject, no tile
    defeat,         ///< the player lost; no subject, no tile
};
/// Number of event kinds.
constexpr int kGameEventKinds = int(GameEventKind::defeat) + 1;

/// Subject or tile of an event that has none.
constexpr std::int32_t kNoSubject = -1;

/// One moment: what, of which unit type, on which tile.
struct GameEvent
{
    GameEventKind kind;    ///< what happened
    std::int32_t subject;  ///< the unit type concerned; kNoSubject: none
    std::int32_t tileX;    ///< where, column; kNoSubject: not on the map
    std::int32_t tileY;    ///< where, row; kNoSubject: not on the map
};

/// Told of every event as it happens; must not touch the game's state.
class CGameEventSink
{
public:
    virtual ~CGameEventSink() = default;
    /// Something happened in the world.
    virtual void Happened(const GameEvent& event) = 0;
    /// The player pressed the button of the window named window.
    virtual void ButtonPressed(const char* window) = 0;
};
