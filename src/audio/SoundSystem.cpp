// Playback through SDL_mixer: the device, the voices, the repeat limit,
// and the one sound system of the game.
#include "audio/SoundSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "audio/SoundFile.h"
#include "gfx/TileMap.h"
#include "world/World.h"

namespace {

constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;
constexpr int kMixBufferFrames = 1024;
constexpr int kFullVolume = 100;

/// Frames the mixer has mixed so far: the clock the trace reports sounds by,
/// which is what lands in an audio file, unlike the wall clock.
std::atomic<std::int64_t> g_mixedFrames{0};

#ifndef __EMSCRIPTEN__
constexpr int kBytesPerFrame = 2 * kMixChannels;

void CountMixedFrames(void*, Uint8*, int bytes)
{
    g_mixedFrames += bytes / kBytesPerFrame;
}
#endif

/// How much each event's sound matters when every voice is busy: a unit's
/// end and a mission's moments before the battle's noise, the battle before
/// the acknowledgements of the interface.
constexpr int kButtonPriority = 0;
constexpr int kEventPriority[kGameEventKinds] = {
    1,  // unitCreated
    1,  // unitSelected
    3,  // unitDestroyed
    0,  // orderMove
    0,  // orderAttack
    0,  // orderStop
    2,  // shot
    2,  // hit
    3,  // briefing
    3,  // victory
    3,  // defeat
};

/// False while the page's audio is suspended (until the player's first
/// click or key): sounds started then would all burst out at that moment.
bool AudioRunning()
{
#ifdef __EMSCRIPTEN__
    return EM_ASM_INT({ return SDL.audioContext && SDL.audioContext.state === 'running' ? 1 : 0; }) != 0;
#else
    return true;
#endif
}

/// The one sound system of the game, once it is open.
CSoundSystem* g_gameSound = nullptr;

}  // namespace

SoundSettings SoundSettingsFromEnvironment()
{
    SoundSettings settings{false, kFullVolume};
    if (const char* mute = std::getenv("DUNMARCH_MUTE")) settings.muted = std::strcmp(mute, "1") == 0;
    if (const char* volume = std::getenv("DUNMARCH_VOLUME")) {
        char* end = nullptr;
        const long value = std::strtol(volume, &end, 10);
        if (end != volume && *end == '\0' && value >= 0 && value <= kFullVolume) settings.volume = int(value);
    }
    return settings;
}

CSoundSystem::~CSoundSystem()
{
    for (LoadedSound& sound : sounds) {
        if (sound.chunk) Mix_FreeChunk(sound.chunk);
    }
}

bool CSoundSystem::Open(const CSoundBank& soundBank, const CTileMap* map, SoundSettings chosen)
{
    bank = soundBank;
    view = map;
    settings = chosen;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0 ||
        Mix_OpenAudio(kMixRate, AUDIO_S16SYS, kMixChannels, kMixBufferFrames) < 0) {
        std::fprintf(stderr, "Dunmarch: no sound, the game plays on silently: %s\n", SDL_GetError());
        return false;
    }
    Mix_AllocateChannels(kVoices);
#ifndef __EMSCRIPTEN__
    Mix_SetPostMix(CountMixedFrames, nullptr);
#endif
    for (const std::string& file : bank.Files()) {
        // A file that does not load is left silent; the data checker names it.
        sounds.push_back(LoadedSound{file, LoadSoundFile(file.c_str()), -kRepeatTurns});
    }
    if (const char* traceFile = std::getenv("DUNMARCH_SOUND_TRACE")) trace = std::fopen(traceFile, "w");
    return true;
}

void CSoundSystem::Happened(const GameEvent& event)
{
    Play(bank.ForEvent(event), kEventPriority[int(event.kind)], event.tileX, event.tileY);
}

void CSoundSystem::ButtonPressed(const char* window)
{
    Play(bank.ForButton(window), kButtonPriority, kNoSubject, kNoSubject);
}

MapView CSoundSystem::View() const
{
    // The view's size is the one the map was last drawn with.
    if (!view) return {0, 0, 0, 0};
    return {view->scrollX, view->scrollY, view->viewColumns, view->viewRows};
}

int CSoundSystem::ChooseVoice(int priority) const
{
    int chosen = -1;
    for (int voice = 0; voice < kVoices; ++voice) {
        if (!Mix_Playing(voice)) return voice;
        if (voicePriority[voice] < priority && (chosen < 0 || voicePriority[voice] < voicePriority[chosen])) chosen = voice;
    }
    return chosen;
}

void CSoundSystem::Play(const std::string& file, int priority, int tileX, int tileY)
{
    if (file.empty() || settings.muted || settings.volume == 0 || !AudioRunning()) return;
    const auto sound = std::find_if(sounds.begin(), sounds.end(), [&file](const LoadedSound& s) { return s.file == file; });
    if (sound == sounds.end() || !sound->chunk || turn - sound->lastStart < kRepeatTurns) return;

    // The voice is chosen and set before the sound starts, so that the
    // mixer never mixes a first buffer at the previous sound's level.
    const int voice = ChooseVoice(priority);
    if (voice < 0) return;
    // A voice taken from a less important sound is silenced first.
    if (Mix_Playing(voice)) Mix_HaltChannel(voice);
    voicePriority[voice] = priority;
    const SoundPlacement placement = PlaceSound(View(), tileX, tileY, settings.volume);
    Mix_Volume(voice, placement.volume);
    Mix_SetPanning(voice, placement.left, placement.right);
    // Under the audio lock no buffer is mixed between the start and the
    // reading of the count, so the sound begins with the buffer the count
    // names.
    SDL_LockAudio();
    const bool started = Mix_PlayChannel(voice, sound->chunk, 0) >= 0;
    const std::int64_t mixed = g_mixedFrames.load();
    SDL_UnlockAudio();
    if (!started) return;
    sound->lastStart = turn;
    if (trace) {
        std::fprintf(trace, "turn %lld frames %lld voice %d volume %d left %d right %d sound %s\n",
                     static_cast<long long>(turn), static_cast<long long>(mixed), voice, placement.volume,
                     placement.left, placement.right, file.c_str());
        std::fflush(trace);
    }
}

void OpenGameSound(CWorld& world, const char* worldFile, const char* windowFile, std::span<const char* const> windows)
{
    CSoundBank bank;
    bank.Read(world, worldFile, windowFile, windows);
    // Data without sound keys plays as it always has: no device at all.
    if (bank.Empty()) return;
    static CSoundSystem sound;
    if (!sound.Open(bank, world.tileMap, SoundSettingsFromEnvironment())) return;
    // The mixer closes before the exit handler quits SDL.
    std::atexit(Mix_CloseAudio);
    g_gameSound = &sound;
    world.events = &sound;
}

void GameSoundTurn()
{
    if (g_gameSound) g_gameSound->EndTurn();
}

void ToggleGameSound()
{
    if (g_gameSound) g_gameSound->ToggleMute();
}
