// The unit type: its defaults and the reading of its definition file.
#include "world/UnitType.h"

#include <fstream>

#include "defs/DataFiles.h"
#include "defs/KeyedText.h"
#include "world/SheetKey.h"

const char kActionButtonNames[kActionButtonCount][16] = {
    "btnmove", "btnhold", "btnattack", "btndefend", "btnescort", "btnrepair", "btnbuild", "btnstop",
};

const char* const kUnitSoundKeys[kUnitSoundCount] = {"soundcreated", "soundselected", "sounddestroyed"};

CUnitType::CUnitType()
    : actionbuttons{}, typeId(-1), maxhealth(0), speed(0.0f), attackrange(0.0f), reload(kDefaultReload), name{},
      soundFiles{}
{
    // Until a file says otherwise, no terrain can be entered.
    for (float& factor : terraincost) factor = kImpassable;
}

CUnitType::~CUnitType() = default;

bool CUnitType::Load(const char* fileName)
{
    NoteDataFile(fileName);
    std::ifstream reader(fileName);
    if (!reader) return false;

    // Every key is looked for from the top, so keys stand in any order and
    // in any section, and the first occurrence counts. A missing key (or a
    // name of 32 characters or more) leaves its field as it was.
    ReadInt(reader, "typeid", typeId, true, kDefsComment);
    ReadInt(reader, "maxhealth", maxhealth, true, kDefsComment);
    ReadFloat(reader, "speed", speed, true, kDefsComment);
    ReadFloat(reader, "attackrange", attackrange, true, kDefsComment);
    ReadQuoted(reader, "name", name, sizeof name, true, kDefsComment);
    // The sounds only say what is heard; a type without them plays silent.
    for (int sound = 0; sound < kUnitSoundCount; ++sound)
        ReadQuoted(reader, kUnitSoundKeys[sound], soundFiles[sound], sizeof soundFiles[sound], true, kDefsComment);
    // Only missions let units fight back; a reload below one turn would let
    // a unit hit every turn more than once, so it is held at one.
    ReadInt(reader, "reload", reload, true, kDefsComment);
    if (reload < 1) reload = 1;

    // A unit without sprites is still a unit; without its info picture the
    // rest of the file is not read, so such a type shows no order buttons.
    LoadSheetFromKey(reader, "palette", true, palette, kSpriteLayout);
    if (!LoadSheetFromKey(reader, "infopal", true, infopal, kInfoLayout)) return false;

    ReadFloats(reader, "terraincost", terraincost, kTerrainClasses, true, kDefsComment);
    ReadInts(reader, "actionbuttons", actionbuttons, kActionButtonCount, true, kDefsComment);
    return true;
}
