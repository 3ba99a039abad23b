// Terrain names: a modder's own from the keyed text file, or the names of
// the default tile sheet's rows.
#include "map/TerrainNames.h"

#include <fstream>

#include "defs/KeyedText.h"
#include "world/SheetKey.h"
#include "world/UnitType.h"

namespace {

/// The rows of the default tile sheet, which tools/datagen paints.
const char* const kDefaultNames[] = {
    "grass", "road", "sand", "forest", "hills", "shallow water", "deep water",
    "meadow", "mud", "rock", "bridge", "reef", "plaza",
};

constexpr const char* kSection = "terrains";
constexpr std::size_t kNameBuffer = 64;

}  // namespace

std::vector<std::string> ReadTerrainNames(const std::string& terrainFile)
{
    std::vector<std::string> names(kTerrainClasses);
    std::ifstream in(terrainFile);
    if (!in || !FindSection(in, kSection, true, kDefsComment)) {
        std::copy(std::begin(kDefaultNames), std::end(kDefaultNames), names.begin());
        return names;
    }
    const std::streampos section = in.tellg();
    for (int terrain = 0; terrain < kTerrainClasses; ++terrain) {
        in.clear();
        in.seekg(section);
        char name[kNameBuffer] = "";
        const std::string key = "class" + std::to_string(terrain);
        if (ReadQuoted(in, key.c_str(), name, sizeof name, false, kDefsComment)) names[std::size_t(terrain)] = name;
    }
    return names;
}
