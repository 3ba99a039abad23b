// Checking a keyed text file with the game's reader: probes that name the
// line of a key, and the diagnosis of lookups and values that fail.
#include "check/KeyedFile.h"

#include <algorithm>
#include <iterator>

#include "defs/KeyedText.h"
#include "world/SheetKey.h"

namespace {

/// The reader takes quoted text from at most this many characters after "=".
constexpr std::size_t kQuotedSourceBuffer = 1024;

}  // namespace

std::string MissingKey(const char* key, const char* section)
{
    return section ? "section [" + std::string(section) + "] has no key \"" + key + "\""
                   : "no key \"" + std::string(key) + "\"";
}

CKeyedFile::CKeyedFile(const char* fileName, std::string reportName, CFindings& findings)
    : reportName(std::move(reportName)), findings(findings), open(false)
{
    // The parameter of the same name has been moved from by now, so the member is reached through
    // this.
    findings.NoteFile(this->reportName);
    // The line index comes from a read of its own, so that the stream the
    // game's reader uses is exactly the one the game would open.
    std::ifstream text(fileName, std::ios::binary);
    std::istreambuf_iterator<char> end;
    // Counted over raw bytes, since LineBefore compares these offsets with stream positions.
    std::streamoff offset = 0;
    for (std::istreambuf_iterator<char> c(text); c != end; ++c, ++offset) {
        if (*c == '\n') lineEnds.push_back(offset);
    }
    in.open(fileName);
    open = in.is_open();
}

int CKeyedFile::LineBefore(std::streampos position) const
{
    const std::streamoff before = std::streamoff(position) - 1;
    return 1 + int(std::lower_bound(lineEnds.begin(), lineEnds.end(), before) - lineEnds.begin());
}

void CKeyedFile::Report(int line, Severity severity, const std::string& message)
{
    findings.Add(reportName, line, severity, message);
}

int CKeyedFile::Section(const char* section, bool needed, const std::string& why)
{
    in.clear();
    if (!FindSection(in, section, true, kDefsComment)) {
        Report(0, needed ? Severity::error : Severity::warning, "no section [" + std::string(section) + "]: " + why);
        return 0;
    }
    // The stream stands just past the header line.
    in.clear();
    // tellg gives no position on a stream that has met its end, hence the clear for a header on
    // the last line.
    return LineBefore(in.tellg());
}

KeyProbe CKeyedFile::Probe(const char* key, bool fromStart, int missingLine, const std::string& missing, bool needed)
{
    in.clear();
    // Kept so that both searches below and the game's own read after the probe start from the same
    // place.
    const std::streampos start = in.tellg();
    std::streampos keyEnd = 0;
    const KeyLookup lookup = LookUpKey(in, key, fromStart, kDefsComment, &keyEnd);
    int line = 0;
    if (lookup != KeyLookup::missing) line = LineBefore(keyEnd);
    if (lookup == KeyLookup::malformed) {
        Report(line, Severity::error,
               "\"" + std::string(key) + "\" is not followed by an equals sign standing apart; write \"" +
                   key + " = value\"");
    } else if (lookup == KeyLookup::missing) {
        // The failed lookup has moved the stream, so it goes back before the search for a glued
        // key. That one is an error even for a key that may be left out; an empty message silences
        // only plain absence.
        in.clear();
        in.seekg(start);
        if (FindGluedKey(in, key, fromStart, kDefsComment)) {
            Report(LineBefore(in.tellg()), Severity::error,
                   "the equals sign is written against \"" + std::string(key) + "\", so the key is not found; write \"" +
                       key + " = value\"");
        } else if (!missing.empty()) {
            Report(missingLine, needed ? Severity::error : Severity::warning, missing);
        }
    }
    in.clear();
    in.seekg(start);
    return KeyProbe{lookup, line};
}

void CKeyedFile::CheckParsed(int line, const char* key, const char* expected)
{
    // This tests the failure flags, not the end-of-file flag, so a value that parsed right up to
    // the end of the file is not reported.
    if (!in) {
        Report(line, Severity::error,
               "the value of \"" + std::string(key) + "\" does not parse as " + expected);
    }
    in.clear();
}

std::string CKeyedFile::Quoted(const char* key, bool fromStart, std::size_t size, int line)
{
    in.clear();
    const std::streampos start = in.tellg();
    std::vector<char> text(size, '\0');
    ReadQuoted(in, key, text.data(), size, fromStart, kDefsComment);
    // The zero fill makes an empty first byte the sign that nothing was read; size must therefore
    // be at least 1.
    if (text[0] != '\0') return text.data();

    // Nothing came: see what the reader was given.
    const std::streampos after = in.tellg();
    in.clear();
    in.seekg(start);
    char rest[kQuotedSourceBuffer] = "";
    ReadLine(in, key, rest, sizeof rest, fromStart, kDefsComment);
    char whole[kQuotedSourceBuffer];
    // whole is as large as rest, so a failure here means missing quotes, not lack of room.
    if (!ExtractQuoted(whole, rest, sizeof whole)) {
        Report(line, Severity::error, "the value of \"" + std::string(key) + "\" holds no text in double quotes");
    } else if (std::string(whole).size() >= size) {
        // One byte goes to the terminator: with size 8, a text of 7 characters fits and one of 8
        // is reported.
        Report(line, Severity::error,
               "the text of \"" + std::string(key) + "\" is " + std::to_string(std::string(whole).size()) +
                   " characters long; at most " + std::to_string(size - 1) + " fit, so it is not read");
    }
    in.clear();
    in.seekg(after);
    return "";
}
