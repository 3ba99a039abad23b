// The input and selection state.
#include "ui/InputState.h"

#include "ui/GameGlobals.h"
#include "units/Orders.h"
#include "world/World.h"

namespace {

/// The acknowledgement of each order the player gives.
struct OrderAcknowledgement
{
    std::int32_t code;   ///< order code
    GameEventKind kind;  ///< what is told when the unit takes it
};
constexpr OrderAcknowledgement kAcknowledgements[] = {
    {ORDER_MOVE, GameEventKind::orderMove},
    {ORDER_ATTACK, GameEventKind::orderAttack},
    {ORDER_STOP, GameEventKind::orderStop},
};

}  // namespace

CInputState::CInputState() : selectedUnit(-1), pendingOrder(0), scrollDx(0), scrollDy(0) {}

bool CInputState::SpawnUnit(int typeIndex, int x, int y)
{
    return g_world && g_world->SpawnUnit(typeIndex, x, y) >= 0;
}

void CInputState::OrderSelectedUnit(CWorld& world, int code, int x, int y) const
{
    CUnit* unit = world.GetUnit(selectedUnit);
    if (!unit) return;
    unit->GiveOrder(code, x, y);
    // The player hears the order the unit took; a refused one stays silent.
    // Orders given by anything but the player are not acknowledged.
    for (const OrderAcknowledgement& acknowledgement : kAcknowledgements) {
        if (acknowledgement.code == code && unit->order == code) {
            world.Report(acknowledgement.kind, unit->typeIndex, unit->tileX, unit->tileY);
        }
    }
}
