// Which sound file plays for what: the sound keys of the world file, of the
// unit type files and of the window file, gathered in one table.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "world/GameEvents.h"
#include "world/UnitType.h"

class CWorld;

/// The key of the world file's [sounds] section for each event kind; null
/// for the kinds the unit type files name.
extern const char* const kWorldSoundKeys[kGameEventKinds];
/// The section of the world file that holds the event sounds.
inline constexpr const char* kWorldSoundSection = "sounds";
/// The key of a window section that names the sound of a press.
inline constexpr const char* kWindowSoundKey = "sound";

class CSoundBank
{
public:
    /// Reads the sound keys: the world file's [sounds] section, the unit
    /// types as world loaded them, and the key "sound" in the section of
    /// each of windows in the window file.
    void Read(const CWorld& world, const char* worldFile, const char* windowFile,
              std::span<const char* const> windows);

    /// The file that plays for event; "" for none.
    const std::string& ForEvent(const GameEvent& event) const;
    /// The file that plays when the button window is pressed; "" for none.
    const std::string& ForButton(const char* window) const;
    /// Every file named, once each, in the order first named.
    std::vector<std::string> Files() const;
    /// True when the data names no sound at all.
    bool Empty() const { return Files().empty(); }

private:
    using TypeSounds = std::array<std::string, kUnitSoundCount>;
    std::array<std::string, kGameEventKinds> eventSounds;         ///< by event kind, from the world file
    std::vector<TypeSounds> typeSounds;                           ///< by type index, by UnitSound
    std::vector<std::pair<std::string, std::string>> buttonSounds;  ///< window name, file
};
