// The one way the map tool's readers and writers fail: a file it cannot
// take, named with where in it and why, so that the command line prints it
// in the data checker's "file:line: error: message" form.
#pragma once

#include <stdexcept>
#include <string>

class CMapError : public std::runtime_error
{
public:
    /// A problem with file; line 0 means the file as a whole.
    CMapError(std::string file, const std::string& message, int line = 0)
        : std::runtime_error(message), file(std::move(file)), line(line)
    {
    }

    std::string file;  ///< the file the problem is in
    int line;          ///< 1-based line; 0: the file as a whole
};
