// The Tiled XML map reader (.tmx) and the import on arbitrary bytes; the
// seeds are our export of the default map as the real Tiled saves it in
// each layer encoding (fuzz/make_corpus.py).
#include <cstdint>

#include "TiledFuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PrepareTiledFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ImportTiledInput("fuzz.tmx", data, size);
    return 0;
}
