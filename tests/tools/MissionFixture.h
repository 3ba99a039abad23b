// The mission the mission tests share: a small map of land and water and a
// mission on it that uses every key of the mission file.
#pragma once

#include <string>

/// 8 x 8 cells: grass in columns 0 to 5, deep water in columns 6 and 7
/// (open to the boat, closed to the tank).
inline std::string FixtureMap()
{
    std::string text = "mission fixture map\n8 8\n";
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) text += x < 6 ? "0 0 0 0 " : "0 756 0 0 ";
        text += "\n";
    }
    return text;
}

inline const std::string kMission = R"(fixture mission
[mission]
title = "Hold the Ford"
briefing = "Cross the river.|Keep the commander alive."
seed = -5
timelimit = 600
difficulty = "hard"
sidecount = 2
unitcount = 3
areacount = 1
objectivecount = 2

[side0]
name = "Blue Guard"
colour = [ 64 128 255 ]
reinforcements = [ 3 2 ]

[side1]
name = "Red Raiders"
colour = [ 220 48 48 ]
productioncount = 2
production = [ 2 0 0 50 3 ]
production = [ 7 0 1 70 1 ]
guard = [ 1 1 3 ]
wave = [ 1 2 4 ]
pace = [ 900 600 300 ]
guards = 2

[unit0]
type = 0
tile = [ 1 1 ]
side = 0
health = 30
facing = 2
name = "Commander"

[unit1]
type = 1
tile = [ 7 3 ]
side = 1
facing = 5

[unit2]
type = 0
tile = [ 4 6 ]
side = 1

[area0]
name = "ford"
rect = [ 3 2 2 3 ]

[objective0]
kind = "reach"
area = "ford"
text = "Cross the ford"

[objective1]
kind = "keep"
unit = "Commander"
)";

