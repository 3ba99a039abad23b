// Checking a sound key with the game's own reader and sound file loader.
#include "check/SoundCheck.h"

#include "audio/SoundFile.h"
#include "check/KeyedFile.h"
#include "world/SheetKey.h"
#include "world/UnitType.h"

void CheckSoundKey(CKeyedFile& file, const char* key, bool fromStart)
{
    std::istream& in = file.Stream();
    in.clear();
    const std::streampos start = in.tellg();
    bool written = LookUpKey(in, key, fromStart, kDefsComment) != KeyLookup::missing;
    if (!written) {
        in.clear();
        in.seekg(start);
        written = FindGluedKey(in, key, fromStart, kDefsComment);
    }
    in.clear();
    in.seekg(start);
    // Without the key the game plays no sound there, which is no mistake;
    // a key the game cannot read is one.
    if (!written) return;
    const KeyProbe probe = file.Probe(key, fromStart, 0, "");
    if (!probe.Found()) return;
    const std::string sound = file.Quoted(key, fromStart, kSoundNameBuffer, probe.line);
    in.clear();
    in.seekg(start);
    if (sound.empty()) return;
    const std::string problem = SoundFileProblem(sound.c_str());
    if (!problem.empty()) {
        file.Report(probe.line, Severity::error,
                    "sound file \"" + sound + "\" " + problem + ": the game plays on without this sound");
    }
}
