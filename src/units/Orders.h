// The order codes a unit can be given.
#pragma once

enum OrderCode
{
    ORDER_NONE = 0,
    ORDER_MOVE = 1,
    ORDER_HOLD = 2,
    ORDER_ATTACK = 3,
    ORDER_DEFEND = 4,
    ORDER_ESCORT = 5,
    ORDER_REPAIR = 6,
    ORDER_BUILD = 7,
    ORDER_STOP = 8,
};

/// Damage of one hit.
constexpr int kHitDamage = 5;
