// Sound files: WAV through SDL's reader, played by SDL_mixer. Every load
// goes through the bytes in memory, so that the file path and the fuzzed
// path are one.
#include "audio/SoundFile.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <vector>

namespace {

/// Largest sound file read, bytes: far beyond any effect, small enough that
/// a stray huge file is not read whole.
constexpr std::size_t kMaxSoundFileBytes = 64u << 20;

#ifndef __EMSCRIPTEN__
/// The sample formats SDL 1.2's converter, and so SDL_mixer 1.2, works with.
bool ConvertibleFormat(Uint16 format)
{
    switch (format) {
    case AUDIO_U8:
    case AUDIO_S8:
    case AUDIO_U16LSB:
    case AUDIO_S16LSB:
    case AUDIO_U16MSB:
    case AUDIO_S16MSB: return true;
    default: return false;
    }
}
#endif

std::optional<std::vector<char>> ReadBytes(const char* fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<char> bytes;
    char block[65536];
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        bytes.insert(bytes.end(), block, block + in.gcount());
        if (bytes.size() > kMaxSoundFileBytes) return std::nullopt;
    }
    if (in.bad()) return std::nullopt;
    return bytes;
}

/// Why the bytes cannot be played, or "".
std::string BytesProblem(const void* bytes, std::size_t size)
{
    if (!bytes || size == 0) return "is empty";
    if (size > kMaxSoundFileBytes) return "is too large for a sound";
#ifdef __EMSCRIPTEN__
    // The browser's SDL has no WAV reader of its own: the page decodes the
    // file, and a file it cannot decode stays silent.
    return "";
#else
    SDL_RWops* memory = SDL_RWFromConstMem(bytes, int(size));
    SDL_AudioSpec audio{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!memory || !SDL_LoadWAV_RW(memory, 1, &audio, &samples, &length)) {
        return "is not a WAV file of 8- or 16-bit PCM samples that SDL reads";
    }
    SDL_FreeWAV(samples);
    if (!ConvertibleFormat(audio.format)) return "holds samples the mixer cannot play (it takes 8- and 16-bit PCM)";
    if (audio.channels != 1 && audio.channels != 2) return "is neither mono nor stereo";
    if (audio.freq <= 0) return "has no sample rate";
    return "";
#endif
}

}  // namespace

Mix_Chunk* LoadSoundFile(const char* fileName)
{
    const std::optional<std::vector<char>> bytes = fileName ? ReadBytes(fileName) : std::nullopt;
    return bytes ? LoadSoundBytes(bytes->data(), bytes->size()) : nullptr;
}

Mix_Chunk* LoadSoundBytes(const void* bytes, std::size_t size)
{
    // The mixer is asked only about what SDL's reader takes and its
    // converter can change into the mixer's format.
    if (!BytesProblem(bytes, size).empty()) return nullptr;
    SDL_RWops* memory = SDL_RWFromConstMem(bytes, int(size));
    return memory ? Mix_LoadWAV_RW(memory, 1) : nullptr;
}

std::string SoundFileProblem(const char* fileName)
{
    if (!fileName) return "cannot be opened";
    std::ifstream probe(fileName, std::ios::binary);
    if (!probe) return "cannot be opened";
    const std::optional<std::vector<char>> bytes = ReadBytes(fileName);
    if (!bytes) return "cannot be read";
    return BytesProblem(bytes->data(), bytes->size());
}
