// The digest of everything that decides what a game does next: a replay
// that reaches the same digest at the same turn has played the same game.
#pragma once

#include <cstdint>

/// Digest of the game in the globals: every unit record with its route and
/// blocked tiles, the free slots, the tiles' occupants, the scroll position,
/// the selection, the pending order and scroll direction, and every
/// window's visibility with every button's pressed state.
std::uint64_t StateDigest();
