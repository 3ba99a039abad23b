// The step cost's arithmetic, shared by the unit type's StepCost and the
// route search's table of it, so that both give the same bits.
#pragma once

#include <cmath>
#include <cstdint>

/// The cost of a step over squaredDistance (1 straight, 2 diagonal) between
/// tiles of the two factors: worked in double, rounded once to float.
inline float TerrainStepCost(std::int64_t squaredDistance, float fromFactor, float toFactor)
{
    return float(std::sqrt(double(squaredDistance)) * (double(fromFactor) + double(toFactor)));
}
