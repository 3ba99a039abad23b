// The mission file's lines, in the layout of the game's own .dat files.
#include "map/MissionText.h"

CMissionText::CMissionText(const std::string& titleLine)
{
    Line(titleLine, "");
}

void CMissionText::Section(const std::string& name, const std::string& origin)
{
    // A blank line before each section, as in the game's own files.
    Line("", "");
    Line("[" + name + "]", origin);
}

void CMissionText::Text(const std::string& key, const std::string& value, const std::string& origin)
{
    Line(key + " = \"" + value + "\"", origin);
}

void CMissionText::Int(const std::string& key, std::int64_t value, const std::string& origin)
{
    Line(key + " = " + std::to_string(value), origin);
}

void CMissionText::List(const std::string& key, const std::vector<std::int32_t>& values, const std::string& origin)
{
    std::string line = key + " = [";
    for (const std::int32_t value : values) line += " " + std::to_string(value);
    Line(line + " ]", origin);
}

const std::string& CMissionText::OriginOf(int line) const
{
    static const std::string wholeFile;
    return line >= 1 && std::size_t(line) <= origins.size() ? origins[std::size_t(line) - 1] : wholeFile;
}

void CMissionText::Line(const std::string& line, const std::string& origin)
{
    text += line;
    text += '\n';
    origins.push_back(origin);
}
