// The desktop icon, scaled up from a tile and a sprite frame.
#include "Icon.h"

#include "Sprites.h"
#include "Terrain.h"

namespace {
constexpr int kFrame = 32;           // tile and sprite frames, pixels
constexpr int kScale = kIconSize / kFrame;
constexpr int kFacingRight = 3;      // the direction code of the frame shown
constexpr Rgb kFrameLight = {200, 196, 170};
constexpr Rgb kFrameDark = {40, 38, 30};
}  // namespace

CImage PaintIcon()
{
    const CImage tiles = PaintTileSheet();
    const CImage facings = PaintFacings(kTankLook);
    CImage icon(kIconSize, kIconSize);
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            // Black is the sprite's transparent colour.
            const Rgb sprite = facings.At(kFacingRight * kFrame + x / kScale, y / kScale);
            icon.Set(x, y, sprite == kBlack ? tiles.At(x / kScale, y / kScale) : sprite);
        }
    }
    icon.Bevel(0, 0, kIconSize, kIconSize, 2, kFrameLight, kFrameDark, false);
    return icon;
}
