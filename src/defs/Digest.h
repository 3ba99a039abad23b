// FNV-1a over 64 bits: the digest of the data files a game read and of the
// state a game is in. Every value goes in as its own fixed number of bytes,
// lowest first, so that a digest is the same on every machine and never
// depends on a struct's padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class CDigest
{
public:
    /// Adds size bytes as they lie.
    void AddBytes(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value = (value ^ bytes[i]) * kPrime;
        }
    }
    /// Adds a 32-bit value, lowest byte first.
    void AddU32(std::uint32_t v)
    {
        for (int shift = 0; shift < 32; shift += 8) value = (value ^ ((v >> shift) & 0xffu)) * kPrime;
    }
    void AddI32(std::int32_t v) { AddU32(std::uint32_t(v)); }
    /// Adds a float by its bits, so that every difference counts (copied,
    /// since the browser build's library has no std::bit_cast).
    void AddFloat(float v)
    {
        std::uint32_t bits = 0;
        static_assert(sizeof bits == sizeof v);
        std::memcpy(&bits, &v, sizeof bits);
        AddU32(bits);
    }
    void AddBool(bool v) { AddU32(v ? 1u : 0u); }

    std::uint64_t Value() const { return value; }

private:
    static constexpr std::uint64_t kOffsetBasis = 0xcbf29ce484222325ull;
    static constexpr std::uint64_t kPrime = 0x100000001b3ull;

    std::uint64_t value = kOffsetBasis;
};

/// A digest as 16 lower-case hexadecimal digits.
std::string DigestText(std::uint64_t digest);
