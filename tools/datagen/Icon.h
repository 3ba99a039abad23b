// The desktop icon: a tank on grass, drawn from the game's own tile and
// sprite pictures.
#pragma once

#include "Image.h"

/// Side of the icon, pixels.
constexpr int kIconSize = 64;

/// The first tile of the tile sheet with the tank facing right over it,
/// both scaled up to kIconSize, in a dark frame.
CImage PaintIcon();
