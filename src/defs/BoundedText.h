// Fixed-size texts are written only through these helpers, which cut the
// text to fit and always terminate it.
#pragma once

#include <cstddef>
#include <cstdio>

/// Copies source into a buffer of size bytes, cut to size - 1 characters.
void CopyText(char* destination, std::size_t size, const char* source);

template <std::size_t N>
void CopyText(char (&destination)[N], const char* source)
{
    CopyText(destination, N, source);
}

/// printf into a fixed buffer, cut to fit.
template <std::size_t N, typename... Args>
void FormatText(char (&destination)[N], const char* format, Args... args)
{
    std::snprintf(destination, N, format, args...);
}
