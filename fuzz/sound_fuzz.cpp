// A sound file as the game loads it, on arbitrary bytes: the bytes are the
// file. A file the loader takes must be one the data checker passes, and
// what it gives must be whole frames of the mixer's 16-bit stereo.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "audio/SoundFile.h"

namespace {

constexpr const char* kSoundFile = "fuzz.wav";
constexpr int kMixerFrameBytes = 4;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EnterScratchFolder();
    // The dummy driver mixes nowhere, but the mixer converts as it would.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Require(SDL_Init(SDL_INIT_AUDIO) == 0, "SDL's audio starts");
    Require(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0, "the mixer opens as the game opens it");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    WriteFile(kSoundFile, data, size);
    Mix_Chunk* chunk = LoadSoundFile(kSoundFile);
    const bool passes = SoundFileProblem(kSoundFile).empty();
    Require(!chunk || passes, "a sound the game loads passes the data checker");
    if (chunk) {
        Require(chunk->abuf != nullptr || chunk->alen == 0, "a loaded sound has its samples");
        Require(chunk->alen % kMixerFrameBytes == 0, "a loaded sound is whole 16-bit stereo frames");
        Mix_FreeChunk(chunk);
    }
    return 0;
}
