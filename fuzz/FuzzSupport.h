// What every fuzz target needs around the loader it feeds: a scratch
// folder of its own holding a copy of the default data, the game's video
// mode on SDL's dummy driver, and input bytes written out as files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/// Makes a scratch folder for this process, copies the default data/ into
/// it and makes it the working directory, so that the data files name each
/// other as in the game. Standard input is closed: a data file naming it
/// must not stall a run.
void EnterScratchFolder();

/// Starts SDL on the dummy driver and sets the game's 640x480x16 mode.
void StartVideo();

/// Writes size bytes to path (relative to the scratch folder), replacing it.
void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size);
void WriteFile(const std::string& path, const std::string& text);

/// Stops the run with a message when a checked rule is broken; the fuzzer
/// reports it as a crash with the input that broke it.
void Require(bool holds, const std::string& rule);
