// Missions to Tiled and back on arbitrary bytes: every mission the game's
// reader reads and the game places on the default map taken to Tiled's
// terms and imported again; the seeds are the shipped missions and the
// tests' mission (fuzz/make_corpus.py).
#include <cstdint>

#include "TiledFuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PrepareTiledFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RoundTripMissionInput(data, size);
    return 0;
}
