// The world object and the reading of the world definitions file.
#include "world/World.h"

#include "gfx/TileMap.h"
#include "world/UnitType.h"

CWorld::CWorld() : tileMap(new CTileMap) {}

CWorld::~CWorld()
{
    for (CUnitType* type : unitTypes) delete type;
    delete tileMap;
}

CUnitType* CWorld::GetType(int typeIndex) const
{
    if (typeIndex < 0 || std::size_t(typeIndex) >= unitTypes.size()) return nullptr;
    return unitTypes[std::size_t(typeIndex)];
}
