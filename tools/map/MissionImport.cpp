// The mission import: Tiled's map properties and objects become the lines
// of a mission file, each remembering what it was made from; the game's
// mission reader then reads that file, and whatever it or the placement
// check refuses is named by the property or object the line came from.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "gfx/TileMap.h"
#include "map/LayerData.h"
#include "map/MapError.h"
#include "map/MissionText.h"
#include "map/MissionTiled.h"
#include "map/UnitTileset.h"
#include "mission/Mission.h"
#include "world/UnitType.h"
#include "world/World.h"

namespace {

/// Positions beyond this many cells lie off every map the game holds, but
/// within it every position a mission file holds comes back; further ones
/// are kept there rather than turned into an integer that would overflow.
constexpr double kFarCells = 1e12;

/// The properties of one numbered section (sideN, objectiveN): key to value.
using SectionValues = std::map<std::string, std::string>;

std::string PropertyOrigin(const std::string& name)
{
    return "map property \"" + name + "\"";
}

// Gives for example: layer "units", object 12 "Alpha". The id is included even for a named object,
// because Tiled lets several objects share a name.
std::string ObjectOrigin(const std::string& layer, const TiledObject& object)
{
    return "layer \"" + layer + "\", object " + std::to_string(object.id) +
           (object.name.empty() ? "" : " \"" + object.name + "\"");
}

/// Builds the mission file, refusing with the map file and an origin.
class CMissionBuilder
{
public:
    // Holds map and world by reference, so both must outlive the builder. The title line takes
    // only the file name, not its folder.
    CMissionBuilder(const TiledMap& map, const CWorld& world)
        : map(map), world(world),
          text("Dunmarch mission made in Tiled: " + std::filesystem::path(map.file).filename().string())
    {
    }

    // An empty origin, which OriginOf returns for the title line or a line out of range, leaves
    // the message to stand alone. Since this never returns, code after a failed check may rely on
    // the checked condition, as AddUnit does when it uses tileset.
    [[noreturn]] void Fail(const std::string& origin, const std::string& message) const
    {
        throw CMapError(map.file, origin.empty() ? message : origin + ": " + message);
    }

    /// Writes key with the Tiled text value as its kind of value.
    void Value(const MissionKey& key, const std::string& value, const std::string& origin)
    {
        switch (key.value) {
        case MissionValue::text: text.Text(key.key, Quotable(value, origin), origin); break;
        case MissionValue::lines: {
            // Line breaks are let through here only to become '|' on the next line: a briefing of
            // "Hold the bridge" and "until dawn" on two lines is written as "Hold the bridge|until
            // dawn". A break left in would split one entry over two lines of the file.
            std::string joined = Quotable(value, origin, true);
            std::replace(joined.begin(), joined.end(), '\n', '|');
            text.Text(key.key, joined, origin);
            break;
        }
        case MissionValue::integer: text.Int(key.key, Integer(value, origin), origin); break;
        case MissionValue::list: text.List(key.key, Integers(value, origin), origin); break;
        case MissionValue::listLines: {
            std::vector<std::string> lines;
            // Setting at to end + 1 after the last line puts it past value.size(), which ends the
            // loop. An empty value runs once, finds a blank line and yields no list.
            for (std::size_t at = 0; at <= value.size();) {
                std::size_t end = value.find('\n', at);
                if (end == std::string::npos) end = value.size();
                const std::string line = value.substr(at, end - at);
                // A line of only blanks and commas would become an empty list, so it is dropped
                // and not counted.
                if (line.find_first_not_of(" \t\r,") != std::string::npos) lines.push_back(line);
                at = end + 1;
            }
            // The count goes before its lists and must equal their number. A production of "1 5",
            // a blank line and "2 7" gives productioncount = 2, then production = [ 1 5 ] and
            // production = [ 2 7 ].
            text.Int(std::string(key.key) + "count", std::int64_t(lines.size()), origin);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const std::string lineOrigin = origin + ", line " + std::to_string(i + 1);
                text.List(key.key, Integers(lines[i], lineOrigin), lineOrigin);
            }
            break;
        }
        }
    }

    // Parses the value as a list and insists on exactly one entry, so blanks around the number do
    // no harm, while an empty value or "3 4" is refused.
    std::int32_t Integer(const std::string& value, const std::string& origin) const
    {
        const std::vector<std::int32_t> values = Integers(value, origin);
        if (values.size() != 1) Fail(origin, "\"" + value.substr(0, 40) + "\" is not one whole number");
        return values[0];
    }

    // Blanks, line breaks and commas all separate, in any run: "10, 20 30" gives 10, 20, 30. An
    // empty value gives an empty list without complaint, so a caller that needs a certain number
    // of entries must check the size, as Integer does.
    std::vector<std::int32_t> Integers(const std::string& value, const std::string& origin) const
    {
        std::vector<std::int32_t> values;
        std::size_t at = 0;
        while ((at = value.find_first_not_of(" \t\r\n,", at)) != std::string::npos) {
            // The search finds nothing when the last number runs to the end of the value; the
            // minimum turns that into the value's size.
            const std::size_t end = std::min(value.find_first_of(" \t\r\n,", at), value.size());
            std::int32_t number = 0;
            if (!ParseWhole(std::string_view(value).substr(at, end - at), number)) {
                Fail(origin, "\"" + value.substr(at, std::min<std::size_t>(end - at, 20)) + "\" is not a whole number");
            }
            values.push_back(number);
            at = end;
        }
        return values;
    }

    /// value as a text of the mission file: one line without double quotes
    /// (several lines where lines).
    std::string Quotable(const std::string& value, const std::string& origin, bool lines = false) const
    {
        // CMissionText puts the value between double quotes without escaping, so a quote inside
        // would end the text early. A line break would break the rule that each call of the
        // writer's Line adds one line with one origin.
        if (value.find('"') != std::string::npos) Fail(origin, "a text of a mission cannot hold a double quote");
        if (!lines && value.find('\n') != std::string::npos) Fail(origin, "the text must stand on one line");
        return value;
    }

    const TiledMap& map;
    const CWorld& world;
    CMissionText text;
};

/// N of "sideN" (the property's name before its dot), below limit; none when
/// name does not start with section.
std::optional<int> SectionNumber(const CMissionBuilder& builder, const std::string& name, const std::string& prefix,
                                 int limit)
{
    // The prefixes hold no dot, so in a name that starts with one the dot cannot come before the
    // prefix ends, and the length taken below does not wrap.
    const std::size_t dot = name.find('.');
    if (!name.starts_with(prefix) || dot == std::string::npos) return std::nullopt;
    const std::string number = name.substr(prefix.size(), dot - prefix.size());
    int value = 0;
    // Turning the number back into text refuses other spellings of it: "side02.name" would
    // otherwise fall together with "side2.name" and one would overwrite the other. "side.name"
    // fails here too.
    if (!ParseWhole(number, value) || std::to_string(value) != number) return std::nullopt;
    if (value >= limit) {
        builder.Fail(PropertyOrigin(name), "a mission has at most " + std::to_string(limit) + " " + prefix + "s, " +
                                               prefix + "0 to " + prefix + std::to_string(limit - 1));
    }
    return value;
}

template <std::size_t N>
const MissionKey* FindKey(const MissionKey (&keys)[N], const std::string& key)
{
    // Compares the texts, not the pointers. The result points into the key table itself, and is
    // null for an unknown key.
    const auto found = std::find_if(std::begin(keys), std::end(keys), [&key](const MissionKey& k) { return key == k.key; });
    return found == std::end(keys) ? nullptr : found;
}

/// A pixel position in whole cells, rounded down or to the nearest.
std::int64_t Cells(double pixels, int cellPixels, bool nearest)
{
    const double cells = pixels / cellPixels;
    // The test is negated so that a position that is not a number, for which every comparison is
    // false, also ends here instead of being converted.
    if (!(std::fabs(cells) < kFarCells)) return cells < 0 ? -std::int64_t(kFarCells) : std::int64_t(kFarCells);
    // Rounding down, unlike a plain cast, sends -0.5 to -1, so a unit just off the left or top
    // edge is seen as off the map and not moved into cell 0. The nearest rounding takes halves
    // away from zero: 2.5 becomes 3.
    return std::int64_t(nearest ? std::lround(cells) : std::floor(cells));
}

std::string TypeNames(const CWorld& world)
{
    std::string names;
    // The list can hold null entries, which are skipped here; a type's place in it is its number,
    // so AddUnit counts them.
    for (const CUnitType* type : world.unitTypes) {
        if (type) names += (names.empty() ? "\"" : ", \"") + std::string(type->name) + "\"";
    }
    return names;
}

void AddUnit(CMissionBuilder& builder, const GameMap& game, const TiledObject& object, int index)
{
    const TiledMap& map = builder.map;
    const CWorld& world = builder.world;
    const std::string origin = ObjectOrigin(kUnitLayerName, object);
    // Tiled keeps an object's mirroring in the high bits of its gid. They must go before the
    // tileset lookup, and mirroring a unit therefore does not change its facing.
    const std::uint32_t gid = object.gid & ~kGidFlipBits;
    if (gid == 0 || object.shaped) {
        builder.Fail(origin, "a unit is a tile object: place it with a tile of the tileset \"" +
                                 std::string(kUnitTilesetName) + "\"");
    }
    const TiledTileset* tileset = map.TilesetOf(gid);
    if (!tileset || tileset->name != kUnitTilesetName) {
        builder.Fail(origin, "its tile is not one of the unit tileset \"" + std::string(kUnitTilesetName) + "\"");
    }
    const std::uint32_t tile = gid - tileset->firstGid;
    // The maximum keeps a negative tile count from turning into a huge unsigned number that would
    // let every tile pass.
    if (tile >= std::uint32_t(std::max(0, tileset->tileCount))) {
        builder.Fail(origin, "tile " + std::to_string(tile) + " lies outside the unit tileset");
    }
    // Each row of the unit tileset is a type and each column a facing. With 8 columns, tile 19
    // would be type 2, facing 3.
    int type = int(tile / kUnitTileColumns);
    // The type name is optional and only confirms the tile. When given, its index in unitTypes
    // must equal the tile's row; without one the row alone decides.
    if (!object.type.empty()) {
        const auto named = std::find_if(world.unitTypes.begin(), world.unitTypes.end(), [&object](const CUnitType* t) {
            return t && object.type == t->name;
        });
        if (named == world.unitTypes.end()) {
            builder.Fail(origin, "unknown unit type \"" + object.type + "\" (the unit types are " + TypeNames(world) + ")");
        }
        if (int(named - world.unitTypes.begin()) != type) {
            builder.Fail(origin, "its type is \"" + object.type + "\", but its tile shows unit type " +
                                     std::to_string(type) + "; take the tile of its type");
        }
    }
    // Where the object's middle lies: a tile object stands on its
    // bottom-left corner, and one dropped off the grid keeps the cell
    // that most of it covers.
    const double width = object.width > 0 ? object.width : tileset->tileWidth;
    const double height = object.height > 0 ? object.height : tileset->tileHeight;
    // With cells and object of 32 pixels, an object at (70, 128) has its middle at (86, 112),
    // which is cell (2, 3). Half the height is subtracted because y grows downwards and the
    // object's y is its bottom edge.
    const std::int64_t x = Cells(object.x + width / 2, map.tileWidth, false);
    const std::int64_t y = Cells(object.y - height / 2, map.tileHeight, false);
    if (x < 0 || y < 0 || x >= game.width || y >= game.height) {
        builder.Fail(origin, "tile (" + std::to_string(x) + ", " + std::to_string(y) + ") is off the " +
                                 std::to_string(game.width) + " x " + std::to_string(game.height) + " map");
    }

    CMissionText& text = builder.text;
    text.Section("unit" + std::to_string(index), origin);
    text.Int("type", type, origin);
    text.List("tile", {std::int32_t(x), std::int32_t(y)}, origin);
    // A facing property wins over the tile's column. Without a side or health property no line is
    // written, which leaves the matter to the mission reader.
    for (const char* key : {"side", "health", "facing"}) {
        const auto property = object.properties.find(key);
        if (property != object.properties.end()) {
            text.Int(key, builder.Integer(property->second, origin + ", property \"" + key + "\""), origin);
        } else if (std::string(key) == "facing") {
            text.Int(key, tile % kUnitTileColumns, origin);
        }
    }
    if (!object.name.empty()) text.Text("name", builder.Quotable(object.name, origin), origin);
}

void AddArea(CMissionBuilder& builder, const TiledObject& object, int index)
{
    const TiledMap& map = builder.map;
    const std::string origin = ObjectOrigin(kAreaLayerName, object);
    if (object.gid != 0 || object.shaped) builder.Fail(origin, "an area is a rectangle object");
    // The cells the rectangle covers the most of.
    const std::int64_t left = Cells(object.x, map.tileWidth, true);
    const std::int64_t top = Cells(object.y, map.tileHeight, true);
    // Both edges are rounded and the size is their difference; rounding the width by itself could
    // give another end. With 32 pixel cells, x 20 and width 60 run from 0.625 to 2.5, so left is
    // 1, right is 3 and the area is 2 cells wide.
    const std::int64_t right = Cells(object.x + object.width, map.tileWidth, true);
    const std::int64_t bottom = Cells(object.y + object.height, map.tileHeight, true);
    // A small rectangle can round to nothing: from pixel 4 to 12 in a 32 pixel cell, both edges
    // become 0.
    if (right <= left || bottom <= top) builder.Fail(origin, "the area covers no whole cell");
    if (left < 0 || top < 0) builder.Fail(origin, "the area reaches beyond the map's top or left edge");
    constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
    // Cells can return values up to kFarCells, far above 32 bits, so all four numbers are tested
    // before they are narrowed for the list below.
    if (left > most || top > most || right - left > most || bottom - top > most) {
        builder.Fail(origin, "the area lies further off the map than a mission file can say");
    }
    CMissionText& text = builder.text;
    text.Section("area" + std::to_string(index), origin);
    text.Text("name", builder.Quotable(object.name, origin), origin);
    text.List("rect", {std::int32_t(left), std::int32_t(top), std::int32_t(right - left), std::int32_t(bottom - top)},
              origin);
}

/// The objects of every object layer named name, in file order.
std::vector<const TiledObject*> ObjectsOf(const TiledMap& map, const char* name)
{
    // The pointers lead into map's own layers and hold only while map is alive and unchanged.
    std::vector<const TiledObject*> objects;
    for (const TiledObjectLayer& layer : map.objectLayers) {
        if (layer.name != name) continue;
        for (const TiledObject& object : layer.objects) objects.push_back(&object);
    }
    return objects;
}

template <std::size_t N>
void AddSections(CMissionBuilder& builder, const std::map<int, SectionValues>& sections, int count, const char* prefix,
                 const MissionKey (&keys)[N])
{
    for (int i = 0; i < count; ++i) {
        const std::string section = prefix + std::to_string(i);
        // The header is written even for a number without properties, so the sections run unbroken
        // up to count and a complaint about a gap still has an origin to name.
        builder.text.Section(section, "the map properties " + section + ".*");
        const auto found = sections.find(i);
        if (found == sections.end()) continue;
        for (const MissionKey& key : keys) {
            const auto value = found->second.find(key.key);
            if (value != found->second.end()) builder.Value(key, value->second, PropertyOrigin(section + "." + key.key));
        }
    }
}

}  // namespace

ImportedMission ToMissionFile(const TiledMap& map, const GameMap& game, const TileSheet& sheet, CWorld& world)
{
    CMissionBuilder builder(map, world);
    // Cells divides by these sizes.
    if (map.tileWidth <= 0 || map.tileHeight <= 0) {
        builder.Fail("", "the map has no tile size, which the mission's objects are placed by");
    }
    std::map<int, SectionValues> sides;
    std::map<int, SectionValues> objectives;
    for (const auto& [name, value] : map.properties) {
        const std::size_t dot = name.find('.');
        // A name without a dot is either picked up by the kMissionKeys loop below or ignored, so a
        // map may carry other plain properties. A dotted name must fit a side or an objective, or
        // the import stops.
        if (dot == std::string::npos) continue;
        const std::string key = name.substr(dot + 1);
        if (const auto side = SectionNumber(builder, name, "side", kMaxSides); side && FindKey(kSideKeys, key)) {
            sides[*side][key] = value;
        } else if (const auto objective = SectionNumber(builder, name, "objective", kMaxObjectives);
                   objective && FindKey(kObjectiveKeys, key)) {
            objectives[*objective][key] = value;
        } else {
            builder.Fail(PropertyOrigin(name), "is not a key of a mission (sideN.KEY or objectiveN.KEY)");
        }
    }
    const std::vector<const TiledObject*> units = ObjectsOf(map, kUnitLayerName);
    const std::vector<const TiledObject*> areas = ObjectsOf(map, kAreaLayerName);
    if (units.size() > std::size_t(kMaxMissionUnits) || areas.size() > std::size_t(kMaxMissionAreas)) {
        builder.Fail("", "a mission holds at most " + std::to_string(kMaxMissionUnits) + " units and " +
                             std::to_string(kMaxMissionAreas) + " areas");
    }

    CMissionText& text = builder.text;
    text.Section("mission", "the map properties");
    for (const MissionKey& key : kMissionKeys) {
        const auto value = map.properties.find(key.key);
        if (value != map.properties.end()) builder.Value(key, value->second, PropertyOrigin(key.key));
    }
    // The map is ordered, so its last key is the highest number: properties for side0 and side3
    // alone give a count of 4, and sides 1 and 2 get empty sections.
    const int sideCount = sides.empty() ? 0 : sides.rbegin()->first + 1;
    const int objectiveCount = objectives.empty() ? 0 : objectives.rbegin()->first + 1;
    text.Int("sidecount", sideCount, "the map properties side0.* to sideN.*, which declare the sides");
    text.Int("unitcount", std::int64_t(units.size()), "layer \"units\"");
    text.Int("areacount", std::int64_t(areas.size()), "layer \"areas\"");
    text.Int("objectivecount", objectiveCount, "the map properties objective0.* to objectiveN.*, the objectives");
    AddSections(builder, sides, sideCount, "side", kSideKeys);
    for (std::size_t i = 0; i < units.size(); ++i) AddUnit(builder, game, *units[i], int(i));
    for (std::size_t i = 0; i < areas.size(); ++i) AddArea(builder, *areas[i], int(i));
    AddSections(builder, objectives, objectiveCount, "objective", kObjectiveKeys);

    ImportedMission imported{text.Text(), {}};
    std::vector<MissionError> errors;
    ReadMission(imported.text, imported.mission, errors);
    // Only the first error is reported. Its line number finds its origin because the reader was
    // given exactly the text the builder wrote, with one origin for each line.
    if (!errors.empty()) builder.Fail(text.OriginOf(errors.front().line), errors.front().message);

    // The world the game would place the mission in: the map's cells with
    // their terrain class, the row of their tile in the sheet.
    CTileMap& ground = *world.tileMap;
    // From here on world is changed, and it stays changed even if the placement check below
    // refuses the mission. Size and cells must be replaced together, as they describe the same
    // map.
    ground.width = game.width;
    ground.height = game.height;
    ground.cells = std::make_unique<MapCell[]>(game.cells.size());
    for (std::size_t i = 0; i < game.cells.size(); ++i) {
        ground.cells[i] = game.cells[i];
        // Whole division gives the row: tile 37 in a sheet of 16 columns is terrain 2. The sheet
        // must have at least one column.
        ground.cells[i].terrain = game.cells[i].tile / sheet.columns;
    }
    // Needs the map set up above, terrain included, and a mission the reader has accepted.
    errors = CheckMissionOnWorld(imported.mission, world);
    if (!errors.empty()) builder.Fail(text.OriginOf(errors.front().line), errors.front().message);
    return imported;
}
