// A unit type: its pictures, health, range, terrain factors and the order
// buttons shown while one of its units is selected.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gfx/ImagePalette.h"

class CUnit;
class CWindow;

/// Terrain factor that forbids a terrain; also the cost of a forbidden step.
constexpr float kImpassable = 99999.0f;
/// Number of terrain classes a unit type has factors for.
constexpr int kTerrainClasses = 16;
/// Turns between two hits a unit deals when it fights back, for a type
/// file without the "reload" key: half a second at the game's pace.
constexpr std::int32_t kDefaultReload = 25;
/// Number of rows in the action button table.
constexpr int kActionButtonCount = 8;

/// Window names of the action buttons, row i for actionbuttons entry i.
extern const char kActionButtonNames[kActionButtonCount][16];

/// The sounds a unit type file may name, one key each.
enum UnitSound
{
    kUnitSoundCreated,    ///< "soundcreated": the unit is put on the map
    kUnitSoundSelected,   ///< "soundselected": the player selects it
    kUnitSoundDestroyed,  ///< "sounddestroyed": its health falls below 1
    kUnitSoundCount
};
/// Keys of the unit sounds, row i for soundFiles entry i.
extern const char* const kUnitSoundKeys[kUnitSoundCount];
/// Room for a sound's file name, with its terminating zero.
constexpr std::size_t kSoundNameBuffer = 256;

class CUnitType
{
public:
    CUnitType();
    virtual ~CUnitType();
    CUnitType(const CUnitType&) = delete;
    CUnitType& operator=(const CUnitType&) = delete;

    /// Reads one unit type definition file into this type.
    bool Load(const char* fileName);

    /// The cost for unit of the step between two neighbouring tiles of the
    /// map; while the unit has met blocked cells, entering an occupied tile
    /// costs kImpassable.
    virtual float StepCost(int fromX, int fromY, int toX, int toY, CUnit* unit);

    /// The factor of a terrain class; kImpassable for a class outside the
    /// table and for a factor that is not a positive number.
    float TerrainFactor(int terrain) const;

    /// Shows (or hides) the action buttons this type lists.
    bool ShowActionButtons(CWindow* root);
    bool HideActionButtons(CWindow* root);

    CImagePalette palette;                           ///< eight direction frames, 32 x 32
    CImagePalette infopal;                           ///< the info panel picture, 128 x 128
    std::int32_t actionbuttons[kActionButtonCount];  ///< non-zero: button row shown
    std::int32_t typeId;                             ///< position in the world's unitTypes ("typeid" key)
    std::int32_t maxhealth;                          ///< health of a new unit
    float speed;                                     ///< read and kept; pace comes from terraincost
    float attackrange;                               ///< hits while the tile distance is below this
    std::int32_t reload;                             ///< turns between two hits when fighting back, at least 1
    char name[32];                                   ///< display name
    float terraincost[kTerrainClasses];              ///< cost factor per terrain class
    char soundFiles[kUnitSoundCount][kSoundNameBuffer];  ///< sound file per UnitSound; "": none
};
