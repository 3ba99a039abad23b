// Where a sound is heard: how loud and how far to each side, from where it
// happens against the playfield's view.
#pragma once

#include <cstdint>

/// The part of the map the playfield shows, in tiles.
struct MapView
{
    int left;     ///< first column shown
    int top;      ///< first row shown
    int columns;  ///< columns shown
    int rows;     ///< rows shown
};

/// How one sound is played: a level and a share for each side.
struct SoundPlacement
{
    int volume;         ///< 0 (silent) to 128 (the mixer's full volume)
    std::uint8_t left;  ///< the mixer's panning, 0 to 255
    std::uint8_t right; ///< the mixer's panning, 0 to 255
    bool operator==(const SoundPlacement&) const = default;
};

/// The placement of a sound on tile (tileX, tileY) at masterVolume (0 to
/// 100): full inside the view and quieter the farther it lies outside;
/// panned by its column across the view. A sound that has no tile
/// (tileX < 0) plays in the middle at full level.
SoundPlacement PlaceSound(const MapView& view, int tileX, int tileY, int masterVolume);
