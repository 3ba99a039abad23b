// The data files a game has read: every loader notes the name it opens, so
// that a replay can say which data it was made with.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// Notes that a loader is about to open fileName (whether or not it opens).
void NoteDataFile(const char* fileName);

/// A data file and the digest of its bytes.
struct DataFileDigest
{
    std::string name;                      ///< as the loader named it
    std::optional<std::uint64_t> digest;   ///< empty: the file could not be read
    bool operator==(const DataFileDigest&) const = default;
};

/// Every file noted so far, once each in the order first noted, with the
/// digest of its bytes as they are now.
std::vector<DataFileDigest> DigestDataFiles();
