// Commanding more than one unit: the selection as a set, box selection,
// the kept groups on the number keys and orders given to every selected
// unit. The data switches the gestures on (kGroupControlKey); orders and
// the selection's display go through here whether or not it is on, and
// with one unit selected they do what they always did.
#pragma once

#include <vector>

class CInputState;
class CUnit;
class CWorld;

/// The key of the playfield's window section that switches group control on.
inline constexpr const char* kGroupControlKey = "groupcontrol";

/// Whether the window file's playfield section switches group control on
/// (a non-zero groupcontrol); false when the file, the section or the key
/// is missing.
bool ReadGroupControl(const char* windowFile);

/// Whether the unit is the player's own, which a box, a shift click and a
/// group may take.
bool IsPlayerUnit(const CUnit& unit);

/// Every selected unit, the one shown first.
std::vector<int> SelectedUnits(const CInputState& input);

/// Makes the live own units among units the selection (the lowest index
/// shown), dropping the one before; an empty list drops it all.
void SetSelection(CWorld& world, CInputState& input, std::vector<int> units);

/// Selects the own units standing on the tiles from (x0, y0) to (x1, y1),
/// corners included in any order; with toggle, those already selected are
/// taken out and the others added to the selection. Clears the pending order.
void SelectTiles(CWorld& world, CInputState& input, int x0, int y0, int x1, int y1, bool toggle);

/// Keeps the selection as group (0 for key 1, up to kGroupCount - 1).
void StoreGroup(CInputState& input, int group);

/// Selects the kept group again; when it is the selection already, centres
/// the view on it instead. An empty group changes nothing.
void RecallGroup(CWorld& world, CInputState& input, int group);

/// Gives the order to every selected unit. A move sends each to its own
/// tile around (x, y), the nearest unit to (x, y) itself. The world's
/// listener is told once, when a unit took the order.
void OrderSelection(CWorld& world, CInputState& input, int code, int x, int y);

/// Forgets a unit that leaves the world: out of the selection, which is
/// shown again without it, and out of every group.
void ForgetUnit(CWorld& world, CInputState& input, int index);
