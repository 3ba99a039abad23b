// The writer of mission files: the game's keyed text, built line by line,
// with where each line came from, so that a problem the mission reader
// finds on a line can be named by what the modder made it from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CMissionText
{
public:
    /// Starts the file with its title line, which the game never reads.
    explicit CMissionText(const std::string& titleLine);

    /// A section header "[name]" made from origin.
    void Section(const std::string& name, const std::string& origin);
    /// "key = "text"". The text must hold no double quote or line break.
    void Text(const std::string& key, const std::string& text, const std::string& origin);
    /// "key = value".
    void Int(const std::string& key, std::int64_t value, const std::string& origin);
    /// "key = [ a b c ]".
    void List(const std::string& key, const std::vector<std::int32_t>& values, const std::string& origin);

    /// The file so far.
    const std::string& Text() const { return text; }
    /// What line (1-based) was made from; the title line and lines past the
    /// end name the file as a whole ("").
    const std::string& OriginOf(int line) const;

private:
    void Line(const std::string& line, const std::string& origin);

    std::string text;                  ///< the file so far
    std::vector<std::string> origins;  ///< per line, from line 1
};
