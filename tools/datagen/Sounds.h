// The game's sound effects, synthesised from tones, noise, envelopes and
// filters, and written as 16-bit PCM mono WAV files at 44,100 Hz: the one
// format every SDL_mixer plays, the same bytes on every run.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

/// Sample rate of every generated sound, frames per second.
constexpr int kSoundRate = 44100;

/// One generated sound: its file name below data/sounds and its samples.
struct SoundEffect
{
    const char* file;                   ///< e.g. "shot.wav"
    std::vector<std::int16_t> samples;  ///< mono, kSoundRate per second
};

/// The file names of every sound the default data plays, in making order.
std::span<const char* const> SoundFileNames();
/// Synthesises the sound of that file name; empty samples for an unknown name.
SoundEffect MakeSound(const std::string& file);
/// The bytes of a 16-bit PCM mono WAV file holding samples.
std::vector<std::uint8_t> WavBytes(const std::vector<std::int16_t>& samples);
