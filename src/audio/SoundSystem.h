// The game's sound: listens to what happens in the world and plays the
// sound the data names for it through SDL_mixer, placed by where it
// happens. Nothing here feeds back into the game.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "audio/SoundBank.h"
#include "audio/SoundPlacement.h"
#include "world/GameEvents.h"

struct Mix_Chunk;
class CTileMap;
class CWorld;

/// The player's settings: from the launcher's --mute and --volume.
struct SoundSettings
{
    bool muted;  ///< plays nothing until toggled on
    int volume;  ///< 0 to 100
};

/// The settings in DUNMARCH_MUTE and DUNMARCH_VOLUME; unmuted at 100 when
/// they are not set, and a volume that is not a number from 0 to 100 is 100.
SoundSettings SoundSettingsFromEnvironment();

/// Turns of the main loop within which one sound starts at most once.
constexpr int kRepeatTurns = 5;
/// Sounds that play at the same time at most.
constexpr int kVoices = 6;

class CSoundSystem final : public CGameEventSink
{
public:
    CSoundSystem() = default;
    /// Frees every sound it loaded; the mixer may be closed already.
    ~CSoundSystem() override;
    CSoundSystem(const CSoundSystem&) = delete;
    CSoundSystem& operator=(const CSoundSystem&) = delete;

    /// Opens the mixer and loads every sound bank names. False (and one line
    /// on standard error) when no device could be opened.
    bool Open(const CSoundBank& bank, const CTileMap* view, SoundSettings settings);

    void Happened(const GameEvent& event) override;
    void ButtonPressed(const char* window) override;

    /// One main-loop turn has passed.
    void EndTurn() { ++turn; }
    /// Mutes, or unmutes, every sound from now on.
    void ToggleMute() { settings.muted = !settings.muted; }

private:
    struct LoadedSound
    {
        std::string file;                ///< as the data names it
        Mix_Chunk* chunk;                ///< null: could not be loaded
        std::int64_t lastStart;          ///< turn it last started on
    };

    /// Starts file's sound on tile (tileX, tileY), unless it is muted, was
    /// started within the last kRepeatTurns turns or every voice is busy
    /// with sounds that matter as much (priority: higher matters more).
    void Play(const std::string& file, int priority, int tileX, int tileY);
    /// A free voice, else the voice of the least important sound below
    /// priority; -1 when there is none.
    int ChooseVoice(int priority) const;
    MapView View() const;

    CSoundBank bank;                  ///< what plays when
    std::vector<LoadedSound> sounds;  ///< every file the bank names
    int voicePriority[kVoices] = {};  ///< priority of the sound each voice last started
    const CTileMap* view = nullptr;   ///< the playfield's map, for placing sounds
    SoundSettings settings{};         ///< mute and volume
    std::int64_t turn = 1;            ///< the main loop's turn, counted from 1
    std::FILE* trace = nullptr;       ///< DUNMARCH_SOUND_TRACE: every start, for tests
};

/// Opens the game's sound when its data names any sound (none: no audio is
/// opened at all) and makes it the world's listener.
void OpenGameSound(CWorld& world, const char* worldFile, const char* windowFile,
                   std::span<const char* const> windows);
/// The game's sound, if open: one turn has passed.
void GameSoundTurn();
/// The game's sound, if open: mute or unmute it.
void ToggleGameSound();
