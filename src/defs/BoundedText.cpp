// Copying into fixed-size texts, cut to fit.
#include "defs/BoundedText.h"

#include <cstring>

void CopyText(char* destination, std::size_t size, const char* source)
{
    if (size == 0) return;
    std::size_t length = source ? std::strlen(source) : 0;
    if (length > size - 1) length = size - 1;
    if (length > 0) std::memcpy(destination, source, length);
    destination[length] = '\0';
}
