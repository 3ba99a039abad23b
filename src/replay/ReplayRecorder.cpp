// The recorder, and the choice of event source at start-up.
#include "replay/ReplayRecorder.h"

#include <cstdlib>
#include <string>

#include "app/StopSignals.h"
#include "replay/ReplayFile.h"
#include "replay/StateDigest.h"
#include "defs/DataFiles.h"
#include "defs/Log.h"
#include "gfx/TileMap.h"
#include "ui/GameGlobals.h"
#include "world/World.h"

namespace {

/// The game's one recorder; it records only once opened.
CReplayRecorder& GameRecorder()
{
    static CReplayRecorder recorder(SdlEvents());
    return recorder;
}

/// The game ends in exit(); the end line is written on the way out. A stop
/// signal ends it between turns, not in a turn's event.
void CloseRecordingAtExit()
{
    if (EndingSignal() != 0) {
        GameRecorder().CloseBeforeNextTurn();
    } else {
        GameRecorder().Close();
    }
}

}  // namespace

CReplayRecorder::CReplayRecorder(CEventSource& source) : source(source) {}

CReplayRecorder::~CReplayRecorder()
{
    if (file) std::fclose(file);
}

bool CReplayRecorder::Open(const char* path)
{
    file = std::fopen(path, "w");
    if (!file) return false;
    Replay header;
    if (g_world && g_world->tileMap) {
        header.mapWidth = g_world->tileMap->width;
        header.mapHeight = g_world->tileMap->height;
    }
    header.dataFiles = DigestDataFiles();
    // A header that cannot be written is reported there and ends the recording.
    Write(ReplayHeaderText(header));
    return true;
}

bool CReplayRecorder::Poll(SDL_Event& event)
{
    ++turn;
    turnHadEvent = source.Poll(event);
    if (!turnHadEvent || !file) return turnHadEvent;
    // Taken before the event is handled: an event that ends the game ends
    // it inside its handler, and a replay stops just before handling it.
    eventDigest = StateDigest();
    Write(ReplayEventText(ReplayEvent{turn, event}));
    return true;
}

void CReplayRecorder::Close()
{
    if (!file) return;
    if (turnHadEvent) Write(ReplayEndText(ReplayEnd{turn, eventDigest}));
    Finish();
}

void CReplayRecorder::CloseBeforeNextTurn()
{
    if (!file) return;
    Write(ReplayEndText(ReplayEnd{turn + 1, StateDigest()}));
    Finish();
}

void CReplayRecorder::Finish()
{
    if (file) std::fclose(file);
    file = nullptr;
}

void CReplayRecorder::Write(const std::string& text)
{
    if (std::fputs(text.c_str(), file) >= 0 && std::fflush(file) == 0) return;
    ErrorReport("Recording stopped: the replay file could not be written", nullptr);
    std::fclose(file);
    file = nullptr;
}

CEventSource& GameEvents()
{
    const char* path = std::getenv(kRecordVariable);
    if (!path || !*path) return SdlEvents();
    CReplayRecorder& recorder = GameRecorder();
    if (!recorder.Open(path)) {
        ErrorReport("Recording failed: cannot write the replay file \"", path, "\"");
        return SdlEvents();
    }
    std::atexit(CloseRecordingAtExit);
    return recorder;
}
