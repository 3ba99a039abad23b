// Checking the data folder's mission: read by the game's mission reader,
// then placed on the map and the unit types as the game places it.
#include "check/Checks.h"
#include "mission/Mission.h"
#include "mission/MissionFile.h"
#include "world/World.h"

void CheckMission(const CheckContext& context, const CWorld& world, const char* missionFile)
{
    const std::string name = context.Name(missionFile);
    context.findings.NoteFile(name);
    MissionFile mission;
    std::vector<MissionError> errors;
    if (LoadMission(missionFile, mission, errors)) errors = CheckMissionOnWorld(mission, world);
    for (const MissionError& error : errors) context.findings.Add(name, error.line, Severity::error, error.message);
}
