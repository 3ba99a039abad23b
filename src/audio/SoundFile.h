// Loading a sound file as the game plays it, and telling whether a file is
// one the mixer can play at all.
#pragma once

#include <cstddef>
#include <string>

struct Mix_Chunk;

/// The sound in fileName, converted to the open mixer's format; null when
/// the file is missing or not a WAV file the mixer plays. Needs an open mixer.
Mix_Chunk* LoadSoundFile(const char* fileName);
/// The same for the bytes of a file held in memory.
Mix_Chunk* LoadSoundBytes(const void* bytes, std::size_t size);

/// Why fileName cannot be played ("" when it can): missing, unreadable, not
/// a WAV file, or a sample format the mixer cannot convert (it takes 8- and
/// 16-bit PCM, mono or stereo). Needs no audio device.
std::string SoundFileProblem(const char* fileName);
