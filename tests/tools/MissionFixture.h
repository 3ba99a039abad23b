// The mission the mission tests share (tests/tools/missions/ford.*): a map
// of 8 x 8 cells, grass in columns 0 to 5 and deep water in columns 6 and
// 7 (open to the boat, closed to the tank), and a mission on it that uses
// every key of the mission file.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

inline std::string ReadFixture(const char* name)
{
    std::ifstream in(std::string(DUNMARCH_SOURCE_DIR) + "/tests/tools/missions/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string FixtureMap()
{
    return ReadFixture("ford.gem");
}

inline const std::string kMission = ReadFixture("ford.mission");
