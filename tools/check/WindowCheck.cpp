// Checking the window file: every window the screen builds must have its
// section with its keys, its image must hold its frames, its sound must
// play, and its optional switches, when written, must read.
#include <SDL.h>

#include <cstring>

#include "check/Checks.h"
#include "check/KeyedFile.h"
#include "check/SheetCheck.h"
#include "audio/SoundBank.h"
#include "check/SoundCheck.h"
#include "ui/GroupControl.h"
#include "ui/MinimapPanel.h"
#include "ui/ScreenBuilder.h"
#include "world/SheetKey.h"

namespace {

/// The integer keys of a window section, in the order the game reads them.
const char* const kWindowKeys[] = {"x", "y", "w", "h", "visible", "framecount"};
enum WindowKey { keyX, keyY, keyW, keyH, keyVisible, keyFrameCount, kWindowKeyCount };

/// A switch a window may have besides the keys of every window: 0 (or no
/// key) keeps the window as it always was, 1 turns on what it names.
struct OptionalSwitch
{
    const char* window;  ///< the window's section
    const char* key;
    const char* off;     ///< what 0 gives, for the finding
    const char* on;      ///< what 1 gives
};

const OptionalSwitch kOptionalSwitches[] = {
    {"minimap", kWholeMapKey, "the map from its top-left cell", "the whole map, the view and the units"},
    {"playfield", kGroupControlKey, "one unit selected at a time", "the box, the groups and orders to the whole selection"},
};

/// The game reads these after the window's own keys, whether or not those
/// were all there.
void CheckSwitches(CKeyedFile& file, const char* name, int header)
{
    for (const OptionalSwitch& entry : kOptionalSwitches) {
        if (std::strcmp(entry.window, name) != 0) continue;
        file.Section(name, true, "");
        const KeyProbe probe = file.Probe(entry.key, false, header, "");
        if (!probe.Found()) continue;
        std::int32_t value = 0;
        ReadInt(file.Stream(), entry.key, value, false, kDefsComment);
        file.CheckParsed(probe.line, entry.key, "an integer");
        if (value == 0 || value == 1) continue;
        file.Report(probe.line, Severity::warning,
                    "\"" + std::string(entry.key) + "\" is " + std::to_string(value) + ": 0 gives " + entry.off +
                        ", 1 " + entry.on + ", and any value but 0 counts as 1");
    }
}

void CheckWindow(const CheckContext& context, CKeyedFile& file, const char* name)
{
    const int header = file.Section(name, true, "the screen's window \"" + std::string(name) + "\" is not laid out");
    if (!header) return;
    // The sound of a press, within the window's own section.
    file.Section(name, true, "");
    CheckSoundKey(file, kWindowSoundKey, false);
    CheckSwitches(file, name, header);
    std::int32_t values[kWindowKeyCount] = {};
    bool complete = true;
    for (int key = 0; key < kWindowKeyCount; ++key) {
        // The game finds the section again before every key.
        file.Section(name, true, "");
        const KeyProbe probe = file.Probe(kWindowKeys[key], false, header, MissingKey(kWindowKeys[key], name));
        if (!probe.Found()) {
            complete = false;
            continue;
        }
        ReadInt(file.Stream(), kWindowKeys[key], values[key], false, kDefsComment);
        file.CheckParsed(probe.line, kWindowKeys[key], "an integer");
    }
    // The game stops at the first missing key, so the image is not read.
    if (!complete || values[keyFrameCount] == 0) return;

    file.Section(name, true, "");
    const KeyProbe probe = file.Probe("palette", false, header, MissingKey("palette", name));
    if (!probe.Found()) return;
    const std::string image = file.Quoted("palette", false, kFileNameBuffer, probe.line);
    if (image.empty()) return;
    // The frame size is the window's size as its 16-bit fields hold it.
    const SheetLayout layout{0, values[keyFrameCount] - 1, Uint16(values[keyW]), Uint16(values[keyH]), false};
    CheckSheet(context.findings, NamedAt{file.Name(), probe.line}, image, layout, true);
}

}  // namespace

void CheckWindows(const CheckContext& context)
{
    CKeyedFile file(kWindowFile, context.Name(kWindowFile), context.findings);
    if (!file.IsOpen()) {
        file.Report(0, Severity::error, "cannot be opened: no window of the screen is laid out");
        return;
    }
    for (const ScreenWindow& window : ScreenWindows()) CheckWindow(context, file, window.name);
}
