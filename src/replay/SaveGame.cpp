// Saves as replays: the events kept as they come, written on the save key
// with the header of the data read, and played back headless to go on.
#include "replay/SaveGame.h"

#include <cstdio>
#include <fstream>

#include "defs/DataFiles.h"
#include "gfx/TileMap.h"
#include "replay/ReplayPlayer.h"
#include "replay/StateDigest.h"
#include "ui/GameGlobals.h"
#include "world/World.h"

CSavingEvents::CSavingEvents(CEventSource& source) : source(source), turn(0)
{
    // Read once here; Save copies the size into each header, so without a tile map both stay 0.
    if (g_world && g_world->tileMap) {
        log.mapWidth = g_world->tileMap->width;
        log.mapHeight = g_world->tileMap->height;
    }
}

bool CSavingEvents::Poll(SDL_Event& event)
{
    ++turn;
    // The turn is counted even when no event came, so the numbers in the log match the loop's
    // turns.
    if (!source.Poll(event)) return false;
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == kSaveKey) {
        // Saving comes before the push below, so the file holds only earlier events and not the
        // key press that made it.
        if (Save(StateDigest())) {
            std::printf("Game saved to %s\n", kSaveFile);
        } else {
            std::printf("The game could not be saved to %s\n", kSaveFile);
        }
    }
    log.events.push_back(ReplayEvent{turn, event});
    return true;
}

bool CSavingEvents::Save(std::uint64_t digest) const
{
    std::ofstream file(kSaveFile, std::ios::binary | std::ios::trunc);
    Replay header = log;
    // Digested afresh at each save, since log never carries the data files itself.
    header.dataFiles = DigestDataFiles();
    file << ReplayHeaderText(header);
    for (const ReplayEvent& event : log.events) file << ReplayEventText(event);
    file << ReplayEndText(ReplayEnd{turn, digest});
    // A failed open or an earlier failed write leaves the stream in error, so this one test covers
    // them all.
    return bool(file.flush());
}

std::optional<std::string> CSavingEvents::Continue(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::string("cannot open the save ") + path;
    Replay save;
    if (const auto error = ReadReplay(file, save)) {
        return std::string(path) + ":" + std::to_string(error->line) + ": error: " + error->message;
    }
    if (!save.end) return std::string("the save ") + path + " has no end line";
    // Checked before any turn is played, because playing changes the live game state.
    if (const auto differing = DataDifference(save, DigestDataFiles())) {
        if (differing->unreadable) return "the save was made with " + differing->name + ", which cannot be read here";
        return "the save was made with other data: " + differing->name + " differs";
    }
    // With an end line at turn 412, the loop stops after turn 411, and the next Poll is turn 412
    // again.
    CReplayEvents events(save);
    while (!events.Finished()) RunHeadlessTurn(events);
    if (StateDigest() != save.end->digest) return std::string("the save ") + path + " does not play back to its end";
    // Reached only when every check has passed; the next save then writes the whole game from turn
    // 1.
    log.events = save.events;
    turn = events.Turn();
    return std::nullopt;
}
