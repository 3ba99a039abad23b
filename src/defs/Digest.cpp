// The written form of a digest.
#include "defs/Digest.h"

#include <cstdio>

std::string DigestText(std::uint64_t digest)
{
    constexpr std::size_t kDigits = 16;
    char text[kDigits + 1];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    return text;
}
