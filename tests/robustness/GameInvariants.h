// The rules the game state must keep after every turn, whatever the player
// does and whatever the data said: occupancy and unit table agree, the free
// slots are exactly the stacked ones, and no reference names a free slot.
// Used by the soak games and the play fuzz target.
#pragma once

#include <string>
#include <vector>

class CWorld;
class CInputState;
class CWindow;

/// Every broken rule, one line each; empty when the state is sound. input
/// and root may be null (a world without a screen).
std::vector<std::string> CheckGameInvariants(const CWorld& world, const CInputState* input,
                                             CWindow* root);

/// Fills the records of free slots with values no live unit has, so that a
/// read of a free slot as a unit either shows as a change of the record or
/// goes wrong loudly (a null world, tiles and route codes far out of range).
class CFreeSlotGuard
{
public:
    /// Poisons every free slot; slots poisoned before are checked first by
    /// Check, so call Check, then Poison, after each turn.
    void Poison(CWorld& world);
    /// One line for each poisoned slot that is still free but was changed.
    std::vector<std::string> Check(const CWorld& world) const;
    /// Forgets the poisoned slots; call it whenever a new game starts on an
    /// emptied table, whose slots are not the ones poisoned before.
    void Forget();

private:
    std::vector<int> poisoned;  ///< slots poisoned by the last Poison
};
