// The keyed text reader on arbitrary bytes, with the lookups also taken from
// the input. The input is a script, a NUL byte, then the file. Each script
// line is one lookup: an operation letter, 1 or 0 for fromStart, a name and
// a buffer size or element count, e.g. "S1 unittypes", "I0 unittypecount",
// "L0 unittype 1024", "f1 terraincost 16".
//   S FindSection  K FindKey  N NextLine  I ReadInt  F ReadFloat
//   Q ReadQuoted   L ReadLine f ReadFloats i ReadInts
//   E ExtractQuoted on the last text read  M ExtractInt (the map reader)
// Every output buffer is exactly as large as the lookup is told, so a write
// or read past it is caught; every text a lookup leaves must be terminated
// inside its buffer.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "defs/KeyedText.h"

namespace {

constexpr char kComment = '#';
constexpr std::size_t kLargestBuffer = 4096;
constexpr int kLargestList = 64;
constexpr const char* kFileName = "keyed.dat";

struct Lookup
{
    char operation = 0;
    bool fromStart = false;
    std::string name;
    std::size_t size = 0;
};

Lookup ParseLookup(const std::string& line)
{
    Lookup lookup;
    if (line.empty()) return lookup;
    lookup.operation = line[0];
    lookup.fromStart = line.size() > 1 && line[1] == '1';
    std::istringstream rest(line.size() > 2 ? line.substr(2) : "");
    rest >> lookup.name;
    long size = 0;
    if (rest >> size) lookup.size = std::size_t(size < 0 ? 0 : size) % (kLargestBuffer + 1);
    return lookup;
}

/// A text buffer of exactly size bytes, starting as the empty text.
std::unique_ptr<char[]> TextBuffer(std::size_t size)
{
    auto buffer = std::make_unique<char[]>(size);
    if (size > 0) buffer[0] = '\0';
    return buffer;
}

void RequireTerminated(const char* buffer, std::size_t size, const char* what)
{
    if (size == 0) return;
    Require(std::memchr(buffer, '\0', size) != nullptr, std::string(what) + " leaves a terminated text");
}

void Run(std::istream& in, const Lookup& lookup, std::string& lastText)
{
    const char* name = lookup.name.c_str();
    const bool fromStart = lookup.fromStart;
    const int count = int(lookup.size % (kLargestList + 1));
    switch (lookup.operation) {
    case 'S': FindSection(in, name, fromStart, kComment); break;
    case 'K': FindKey(in, name, fromStart, kComment); break;
    case 'N': NextLine(in, kComment); break;
    case 'I': {
        std::int32_t value = 0;
        ReadInt(in, name, value, fromStart, kComment);
        break;
    }
    case 'F': {
        float value = 0.0f;
        ReadFloat(in, name, value, fromStart, kComment);
        break;
    }
    case 'Q':
    case 'L': {
        auto buffer = TextBuffer(lookup.size);
        if (lookup.operation == 'Q') {
            ReadQuoted(in, name, buffer.get(), lookup.size, fromStart, kComment);
        } else {
            ReadLine(in, name, buffer.get(), lookup.size, fromStart, kComment);
        }
        RequireTerminated(buffer.get(), lookup.size, lookup.operation == 'Q' ? "ReadQuoted" : "ReadLine");
        if (lookup.size > 0) lastText.assign(buffer.get());
        break;
    }
    case 'f': {
        auto values = std::make_unique<float[]>(std::size_t(count));
        ReadFloats(in, name, values.get(), count, fromStart, kComment);
        break;
    }
    case 'i': {
        auto values = std::make_unique<std::int32_t[]>(std::size_t(count));
        ReadInts(in, name, values.get(), count, fromStart, kComment);
        break;
    }
    case 'E': {
        auto buffer = TextBuffer(lookup.size);
        const char* after = ExtractQuoted(buffer.get(), lastText.c_str(), lookup.size);
        if (after) {
            Require(after >= lastText.c_str() && after <= lastText.c_str() + lastText.size(),
                    "ExtractQuoted returns a place inside its source");
            RequireTerminated(buffer.get(), lookup.size, "ExtractQuoted");
        }
        break;
    }
    case 'M': {
        std::int32_t value = 0;
        ExtractInt(in, value);
        break;
    }
    default: break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EnterScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto* text = reinterpret_cast<const char*>(data);
    const char* split = static_cast<const char*>(std::memchr(text, '\0', size));
    const std::size_t scriptSize = split ? std::size_t(split - text) : 0;
    const std::size_t fileStart = split ? scriptSize + 1 : 0;
    WriteFile(kFileName, data + fileStart, size - fileStart);

    // The reader works on a file stream, as the game's loaders open it.
    std::ifstream in(kFileName);
    std::istringstream script(std::string(text, scriptSize));
    std::string lastText;
    for (std::string line; std::getline(script, line);) Run(in, ParseLookup(line), lastText);
    // The whole file is also a source for the quote extraction.
    const std::string whole(text + fileStart, size - fileStart);
    auto buffer = TextBuffer(kLargestBuffer);
    ExtractQuoted(buffer.get(), whole.c_str(), kLargestBuffer);
    return 0;
}
