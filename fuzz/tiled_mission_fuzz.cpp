// The mission import from Tiled on arbitrary bytes: the object layers and
// map properties of a Tiled map, read as XML when the first byte is even
// and as JSON when it is odd; the seeds are our export of a mission as the
// real Tiled saves it in both (fuzz/make_corpus.py).
#include <cstdint>

#include "TiledFuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PrepareTiledFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    ImportTiledInput(data[0] % 2 == 0 ? "fuzz.tmx" : "fuzz.tmj", data + 1, size - 1);
    return 0;
}
