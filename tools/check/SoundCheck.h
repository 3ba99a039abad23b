// Checking the optional sound keys: a sound named must be a file the mixer
// plays; a key left out is simply silence.
#pragma once

class CKeyedFile;

/// When key is in file (looked up from the stream's position, or from the
/// top with fromStart, as the game reads it), reports a malformed line, a
/// value without quotes, and a sound file that is missing, unreadable or
/// not one the mixer plays, on the key's line. The stream is put back.
void CheckSoundKey(CKeyedFile& file, const char* key, bool fromStart);
