// The world object and the reading of the world definitions file.
#include "world/World.h"

#include <algorithm>
#include <fstream>

#include "defs/DataFiles.h"
#include "defs/KeyedText.h"
#include "defs/Log.h"
#include "gfx/TileMap.h"
#include "world/Rules.h"
#include "world/SheetKey.h"
#include "world/UnitType.h"

CWorld::CWorld() : tileMap(new CTileMap), rules(new CRules), events(nullptr) {}

CWorld::~CWorld()
{
    for (CUnitType* type : unitTypes) delete type;
    delete rules;
    delete tileMap;
}

void CWorld::SetRules(CRules* newRules)
{
    if (!newRules || newRules == rules) return;
    delete rules;
    rules = newRules;
}

CUnitType* CWorld::GetType(int typeIndex) const
{
    if (typeIndex < 0 || std::size_t(typeIndex) >= unitTypes.size()) return nullptr;
    return unitTypes[std::size_t(typeIndex)];
}

void CWorld::Report(GameEventKind kind, int typeIndex, int tileX, int tileY) const
{
    if (events) events->Happened(GameEvent{kind, typeIndex, tileX, tileY});
}

void CWorld::ReportButton(const char* window) const
{
    if (events) events->ButtonPressed(window);
}

bool CWorld::LoadWorldDefs(const char* fileName)
{
    NoteDataFile(fileName);
    std::ifstream reader(fileName);
    if (!reader) {
        ErrorReport("CWorld::LoadWorldDefs - Error opening world file \"", fileName, "\"");
        return false;
    }
    LoadUnitTypes(reader);
    // Without a cursors section a key search from here could find a
    // unitmarker of some other section, so the marker is then left empty.
    if (FindSection(reader, "cursors", true, kDefsComment)) {
        LoadSheetFromKey(reader, "unitmarker", false, unitMarker, kMarkerLayout);
    }
    return true;
}

bool CWorld::LoadUnitTypes(std::istream& reader)
{
    // Without the section (or without its count) there are no types; a
    // count above kMaxUnitTypes is cut to it so a damaged file cannot ask
    // for an absurd table.
    std::int32_t count = 0;
    if (FindSection(reader, "unittypes", true, kDefsComment)) {
        ReadInt(reader, "unittypecount", count, false, kDefsComment);
    }
    count = std::clamp(count, 0, kMaxUnitTypes);

    for (CUnitType* type : unitTypes) delete type;
    unitTypes.assign(std::size_t(count), nullptr);

    for (std::int32_t line = 0; line < count; ++line) {
        // Each search starts after the line the previous one read, so the
        // unittype lines are taken in file order; a missing or malformed
        // line still uses up one of the count.
        char text[kFileNameBuffer];
        if (!ReadLine(reader, "unittype", text, sizeof text, false, kDefsComment)) continue;
        char typeFile[kFileNameBuffer];
        if (!ExtractQuoted(typeFile, text, sizeof typeFile)) continue;

        CUnitType* type = new CUnitType;
        // A failed Load still stores the type: what was read counts. Only a
        // type without a place in the table (its file unread, or a typeid
        // outside 0..count-1) is dropped.
        type->Load(typeFile);
        if (type->typeId < 0 || type->typeId >= count) {
            delete type;
            continue;
        }
        CUnitType*& entry = unitTypes[std::size_t(type->typeId)];
        delete entry;  // a later type with the same typeid takes the entry
        entry = type;
    }
    return true;
}
