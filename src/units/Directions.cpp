// The direction code table: the tile step and the pixel advance of each code.
#include "units/Directions.h"

namespace {

/// 1/sqrt(2) as the nearest single-precision value.
constexpr float kDiagonal = 0.70710677f;

}  // namespace

const DirectionStep kDirections[8] = {
    {-1, +1, -kDiagonal, kDiagonal},   // 0: down-left
    {0, +1, 0.0f, 1.0f},               // 1: down
    {+1, +1, kDiagonal, kDiagonal},    // 2: down-right
    {+1, 0, 1.0f, 0.0f},               // 3: right
    {+1, -1, kDiagonal, -kDiagonal},   // 4: up-right
    {0, -1, 0.0f, -1.0f},              // 5: up
    {-1, -1, -kDiagonal, -kDiagonal},  // 6: up-left
    {-1, 0, -1.0f, 0.0f},              // 7: left
};
