// Names of table-driven test cases, made from the behaviour each one states.
#pragma once

#include <cctype>
#include <cstddef>
#include <string>

/// The case's index, then its behaviour text with every character that is
/// not a letter or a digit turned into '_', as GoogleTest names must be.
inline std::string CaseTestName(std::size_t index, std::string behaviour)
{
    for (char& c : behaviour) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return std::to_string(index) + "_" + behaviour;
}
