// The unit type: its defaults and the reading of its definition file.
#include "world/UnitType.h"


const char kActionButtonNames[kActionButtonCount][16] = {
    "btnmove", "btnhold", "btnattack", "btndefend", "btnescort", "btnrepair", "btnbuild", "btnstop",
};

CUnitType::CUnitType()
    : actionbuttons{}, typeId(-1), maxhealth(0), speed(0.0f), attackrange(0.0f), name{}
{
    // Until a file says otherwise, no terrain can be entered.
    for (float& factor : terraincost) factor = kImpassable;
}

CUnitType::~CUnitType() = default;
