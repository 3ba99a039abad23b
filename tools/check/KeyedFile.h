// A keyed text file opened for checking: the game's reader works on it as
// the game would, and the checker adds what the reader has no notion of,
// the line each position lies on, to name the lines it reports.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "check/Finding.h"
#include "defs/KeyedText.h"

/// What a probe of a key found: the lookup's outcome and the key's line
/// (0 when the key's line was not met).
struct KeyProbe
{
    KeyLookup lookup;  ///< found, missing or malformed
    int line;          ///< line of the key; 0: not met

    bool Found() const { return lookup == KeyLookup::found; }
};

/// "section [section] has no key "key"", or "no key "key"" for a whole file.
std::string MissingKey(const char* key, const char* section = nullptr);

class CKeyedFile
{
public:
    /// Opens fileName (relative to the game's working directory); findings
    /// are reported under reportName.
    CKeyedFile(const char* fileName, std::string reportName, CFindings& findings);

    /// False when the file could not be opened (already reported).
    bool IsOpen() const { return open; }
    /// The stream the game's reader calls work on.
    std::istream& Stream() { return in; }
    /// The name findings are reported under.
    const std::string& Name() const { return reportName; }

    /// The line of the character just before position: the line of a key
    /// or header word the stream has just read past.
    int LineBefore(std::streampos position) const;

    /// Finds section from the top as the game does. When it is not there,
    /// reports it (needed: an error, else a warning; why says what the
    /// game then lacks) and returns 0; otherwise its header line.
    int Section(const char* section, bool needed, const std::string& why);

    /// Looks key up from the stream's position as the game's next read of
    /// it will and puts the stream back, so that the game's own read
    /// follows from the same place. Reports a malformed key line, a key
    /// written against its equals sign, or (with a missing message, on
    /// missingLine) a key that is not there; an empty message: a key that
    /// may be left out.
    KeyProbe Probe(const char* key, bool fromStart, int missingLine, const std::string& missing,
                   bool needed = true);

    /// After the game's read of the key on line: reports a value that did
    /// not parse (the stream failed), then clears the failure.
    void CheckParsed(int line, const char* key, const char* expected);

    /// ReadQuoted of key into a buffer of size bytes, as the game reads it;
    /// reports a line without quoted text or a text too long for the
    /// buffer. The text, or "" when the game gets none.
    std::string Quoted(const char* key, bool fromStart, std::size_t size, int line);

    /// Adds a finding on line of this file.
    void Report(int line, Severity severity, const std::string& message);

private:
    std::ifstream in;                       ///< the file, read by the game's reader
    std::string reportName;                 ///< name in the findings
    CFindings& findings;                    ///< where findings go
    std::vector<std::streamoff> lineEnds;   ///< offset of every line feed
    bool open;                              ///< the file could be opened
};
