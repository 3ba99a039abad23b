// Reading the sound keys into the table of what plays when.
#include "audio/SoundBank.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "defs/KeyedText.h"
#include "world/SheetKey.h"
#include "world/World.h"

namespace {

const std::string kNoSound;

/// The unit type file's key for the events of a unit's life, or -1.
int UnitSoundFor(GameEventKind kind)
{
    switch (kind) {
    case GameEventKind::unitCreated: return kUnitSoundCreated;
    case GameEventKind::unitSelected: return kUnitSoundSelected;
    case GameEventKind::unitDestroyed: return kUnitSoundDestroyed;
    default: return -1;
    }
}

/// The quoted text of key within section (found from the top); "" when
/// the section, the key or its quotes are missing.
std::string ReadSectionText(std::istream& reader, const char* section, const char* key)
{
    char text[kSoundNameBuffer] = {};
    // Without fromStart the key search stops at the next section's header,
    // so a window without the key does not take its neighbour's sound.
    if (!FindSection(reader, section, true, kDefsComment)) return "";
    ReadQuoted(reader, key, text, sizeof text, false, kDefsComment);
    return text;
}

}  // namespace

const char* const kWorldSoundKeys[kGameEventKinds] = {
    nullptr, nullptr, nullptr, "ordermove", "orderattack", "orderstop", "shot", "hit", "briefing", "victory", "defeat",
};

void CSoundBank::Read(const CWorld& world, const char* worldFile, const char* windowFile,
                      std::span<const char* const> windows)
{
    std::ifstream worldReader(worldFile);
    for (int kind = 0; kind < kGameEventKinds; ++kind) {
        eventSounds[std::size_t(kind)] =
            kWorldSoundKeys[kind] ? ReadSectionText(worldReader, kWorldSoundSection, kWorldSoundKeys[kind]) : "";
    }

    typeSounds.assign(world.unitTypes.size(), TypeSounds{});
    for (std::size_t index = 0; index < world.unitTypes.size(); ++index) {
        if (const CUnitType* type = world.unitTypes[index]) {
            for (int sound = 0; sound < kUnitSoundCount; ++sound) typeSounds[index][std::size_t(sound)] = type->soundFiles[sound];
        }
    }

    buttonSounds.clear();
    std::ifstream windowReader(windowFile);
    for (const char* window : windows) {
        std::string file = ReadSectionText(windowReader, window, kWindowSoundKey);
        if (!file.empty()) buttonSounds.emplace_back(window, std::move(file));
    }
}

const std::string& CSoundBank::ForEvent(const GameEvent& event) const
{
    const int unitSound = UnitSoundFor(event.kind);
    if (unitSound < 0) return eventSounds[std::size_t(event.kind)];
    if (event.subject < 0 || std::size_t(event.subject) >= typeSounds.size()) return kNoSound;
    return typeSounds[std::size_t(event.subject)][std::size_t(unitSound)];
}

const std::string& CSoundBank::ForButton(const char* window) const
{
    for (const auto& [name, file] : buttonSounds) {
        if (window && name == window) return file;
    }
    return kNoSound;
}

std::vector<std::string> CSoundBank::Files() const
{
    std::vector<std::string> files;
    auto add = [&files](const std::string& file) {
        if (!file.empty() && std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    };
    for (const std::string& file : eventSounds) add(file);
    for (const TypeSounds& sounds : typeSounds) {
        for (const std::string& file : sounds) add(file);
    }
    for (const auto& button : buttonSounds) add(button.second);
    return files;
}
