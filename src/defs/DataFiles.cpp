// The names of the data files read, and the digests of their bytes.
#include "defs/DataFiles.h"

#include <algorithm>
#include <fstream>

#include "defs/Digest.h"

namespace {

/// Names in the order first noted; loading reads a few dozen files, so a
/// plain search is enough.
std::vector<std::string>& NotedFiles()
{
    static std::vector<std::string> names;
    return names;
}

}  // namespace

void NoteDataFile(const char* fileName)
{
    if (!fileName) return;
    std::vector<std::string>& names = NotedFiles();
    if (std::find(names.begin(), names.end(), fileName) == names.end()) names.emplace_back(fileName);
}

std::vector<DataFileDigest> DigestDataFiles()
{
    constexpr std::size_t kChunk = 1 << 16;
    std::vector<DataFileDigest> digests;
    for (const std::string& name : NotedFiles()) {
        DataFileDigest entry{name, std::nullopt};
        std::ifstream in(name, std::ios::binary);
        if (in) {
            CDigest digest;
            std::vector<char> chunk(kChunk);
            while (in.read(chunk.data(), std::streamsize(chunk.size())) || in.gcount() > 0) {
                digest.AddBytes(chunk.data(), std::size_t(in.gcount()));
            }
            if (in.eof()) entry.digest = digest.Value();
        }
        digests.push_back(std::move(entry));
    }
    return digests;
}
