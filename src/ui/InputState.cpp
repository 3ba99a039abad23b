// The input and selection state.
#include "ui/InputState.h"

#include "ui/GameGlobals.h"
#include "world/Rules.h"
#include "world/World.h"

// Starts with no selection, order or press, and creates units only when both the rules and the
// world accept.
CInputState::CInputState()
    : selectedUnit(-1),
      pendingOrder(0),
      scrollDx(0),
      scrollDy(0),
      groupControl(false),
      shiftHeld(false),
      ctrlHeld(false),
      pressX(-1),
      pressY(-1)
{
}

bool CInputState::SpawnUnit(int typeIndex, int x, int y)
{
    if (!g_world || !g_world->rules->MaySpawn(typeIndex)) return false;
    const int index = g_world->SpawnUnit(typeIndex, x, y);
    if (index < 0) return false;
    // Reached only with a valid index, so the rules never count a failed spawn.
    g_world->rules->Spawned(index);
    return true;
}
