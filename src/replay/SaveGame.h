// Saving a mission and going on from a save. Every game is deterministic,
// so a save is the replay so far: going on plays its turns headless, checks
// that they end on the digest the save was taken at, and hands over to the
// player at the next turn, so a continued game reaches the same digests as
// one never interrupted.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>

#include "app/MainLoop.h"
#include "replay/ReplayFile.h"

/// The environment variable that names the save a game goes on from.
inline constexpr const char* kContinueVariable = "DUNMARCH_CONTINUE";
/// The key that saves, and the file it saves to (in the working directory).
inline constexpr SDLKey kSaveKey = SDLK_F2;
inline constexpr const char* kSaveFile = "save.replay";

class CSavingEvents final : public CEventSource
{
public:
    /// Keeps every event that source delivers, for the saves.
    explicit CSavingEvents(CEventSource& source);

    /// Takes the turn's event from the source; the save key saves first,
    /// with the state the turn began with.
    bool Poll(SDL_Event& event) override;

    /// Plays the save at path headless and takes its events over; the
    /// reason when it cannot be gone on from (unreadable, other data, a
    /// game that does not end where the save was taken).
    std::optional<std::string> Continue(const char* path);

    /// Turns polled so far, those of a save gone on from included.
    std::uint32_t Turn() const { return turn; }

private:
    /// Writes the events before this turn and the end line of this turn.
    bool Save(std::uint64_t digest) const;

    CEventSource& source;  ///< where the events come from
    Replay log;            ///< the header and every event so far
    std::uint32_t turn;    ///< turns polled so far, those of a save included
};
