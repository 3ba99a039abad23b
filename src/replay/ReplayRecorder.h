// Recording a game: the events of each turn, as another event source
// delivers them, written to a replay file as the game goes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/MainLoop.h"

/// The environment variable that names the file a game records to.
inline constexpr const char* kRecordVariable = "DUNMARCH_RECORD";

class CReplayRecorder final : public CEventSource
{
public:
    explicit CReplayRecorder(CEventSource& source);
    ~CReplayRecorder() override;
    CReplayRecorder(const CReplayRecorder&) = delete;
    CReplayRecorder& operator=(const CReplayRecorder&) = delete;

    /// Creates the file and writes the header: the map size and the data
    /// files read so far, so the screen must be built first. False when the
    /// file cannot be created.
    bool Open(const char* path);
    /// Takes the turn's event from the source and writes its line.
    bool Poll(SDL_Event& event) override;
    /// Writes the end line, when the game ends in a turn that had an event
    /// (that event ended it), and closes the file.
    void Close();
    /// Writes the end line of a game ended before the turn after the last
    /// one polled (by a stop signal): that turn, with the state digest it
    /// would have begun with; then closes the file.
    void CloseBeforeNextTurn();

private:
    /// Writes text and flushes it, so that a game killed or crashed keeps
    /// every whole line; a failed write stops the recording.
    void Write(const std::string& text);
    /// Closes the file, if a failed write has not closed it already.
    void Finish();

    CEventSource& source;          ///< where the events come from
    std::FILE* file = nullptr;     ///< null: not recording
    std::uint32_t turn = 0;        ///< turns polled so far
    bool turnHadEvent = false;     ///< whether the latest turn polled an event
    std::uint64_t eventDigest = 0; ///< state digest when that event was polled
};

/// The events the game plays: SDL's queue, recorded to the file named by
/// DUNMARCH_RECORD when that is set. Called once, after the screen is built.
CEventSource& GameEvents();
