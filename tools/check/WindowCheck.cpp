// Checking the window file: every window the screen builds must have its
// section with its keys, its image must hold its frames, and the
// playfield's switch of group control, when written, must read.
#include <SDL.h>

#include "check/Checks.h"
#include "check/KeyedFile.h"
#include "check/SheetCheck.h"
#include "audio/SoundBank.h"
#include "check/SoundCheck.h"
#include "ui/GroupControl.h"
#include "ui/ScreenBuilder.h"
#include "world/SheetKey.h"

namespace {

/// The integer keys of a window section, in the order the game reads them.
const char* const kWindowKeys[] = {"x", "y", "w", "h", "visible", "framecount"};
enum WindowKey { keyX, keyY, keyW, keyH, keyVisible, keyFrameCount, kWindowKeyCount };

void CheckWindow(const CheckContext& context, CKeyedFile& file, const char* name)
{
    const int header = file.Section(name, true, "the screen's window \"" + std::string(name) + "\" is not laid out");
    if (!header) return;
    // The sound of a press, within the window's own section.
    file.Section(name, true, "");
    CheckSoundKey(file, kWindowSoundKey, false);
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

/// The playfield's optional switch of group control: when written, an integer.
void CheckGroupControl(CKeyedFile& file)
{
    const int header = file.Section("playfield", false, "");
    if (!header) return;
    const KeyProbe probe = file.Probe(kGroupControlKey, false, header, "");
    if (!probe.Found()) return;
    std::int32_t value = 0;
    ReadInt(file.Stream(), kGroupControlKey, value, false, kDefsComment);
    file.CheckParsed(probe.line, kGroupControlKey, "an integer");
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
    CheckGroupControl(file);
}
