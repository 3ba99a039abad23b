// The placement rules: level by distance outside the view, panning by column.
#include "audio/SoundPlacement.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMixerFullVolume = 128;
constexpr int kFullPan = 255;
/// Level of a sound just outside the view; it falls to kFarLevel at
/// kFarTiles tiles beyond the view's edge and stays there.
constexpr double kEdgeLevel = 0.5;
constexpr double kFarLevel = 0.2;
constexpr double kFarTiles = 24.0;
/// Share the far side keeps of a sound at the view's edge: never silent on
/// one ear, which sounds broken in headphones.
constexpr double kFarSideShare = 0.35;

/// Tiles from value to the range [first, first + count), 0 inside.
int Outside(int value, int first, int count)
{
    if (value < first) return first - value;
    const int last = first + std::max(count, 1) - 1;
    return value > last ? value - last : 0;
}

}  // namespace

SoundPlacement PlaceSound(const MapView& view, int tileX, int tileY, int masterVolume)
{
    const double master = std::clamp(masterVolume, 0, 100) / 100.0;
    if (tileX < 0 || tileY < 0) return {int(std::lround(master * kMixerFullVolume)), kFullPan, kFullPan};

    const int distance = std::max(Outside(tileX, view.left, view.columns), Outside(tileY, view.top, view.rows));
    double level = 1.0;
    if (distance > 0) {
        const double along = std::min(1.0, (distance - 1) / kFarTiles);
        level = kEdgeLevel + (kFarLevel - kEdgeLevel) * along;
    }

    // -1 at the view's left edge (and beyond), +1 at its right edge.
    const double middle = view.left + (std::max(view.columns, 1) - 1) / 2.0;
    const double half = std::max(view.columns, 2) / 2.0;
    const double pan = std::clamp((tileX - middle) / half, -1.0, 1.0);
    const double left = 1.0 - (1.0 - kFarSideShare) * std::max(0.0, pan);
    const double right = 1.0 - (1.0 - kFarSideShare) * std::max(0.0, -pan);
    return {int(std::lround(master * level * kMixerFullVolume)), std::uint8_t(std::lround(left * kFullPan)),
            std::uint8_t(std::lround(right * kFullPan))};
}
