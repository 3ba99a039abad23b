// Reader of the line-based keyed text format of the .dat files: sections in
// brackets, "key = value" lines, comment lines. Every lookup is a fresh scan
// of the stream; the stream position is the only state between calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <vector>

/// Moves to the start of the next line (or stays at the start of the
/// current one), then past comment lines that begin in the first column.
void NextLine(std::istream& in, char comment);

/// Positions the stream at the start of the line after "[name]".
bool FindSection(std::istream& in, const char* name, bool fromStart, char comment);

/// Positions the stream right after the "=" of the key's line.
bool FindKey(std::istream& in, const char* key, bool fromStart, char comment);

/// What a key search met.
enum class KeyLookup
{
    found,      ///< the key's line; the stream stands right after its "="
    missing,    ///< no such line; the stream is back where it was
    malformed,  ///< a key line without a free-standing "="; the stream is past it
};

/// FindKey that tells a missing key from a malformed key line. keyEnd, when
/// given, receives the position just after the key word of a found or
/// malformed line, so that a caller can name the line.
KeyLookup LookUpKey(std::istream& in, const char* key, bool fromStart, char comment,
                    std::streampos* keyEnd = nullptr);

/// The search of FindKey for a line whose first word is the key with its
/// equals sign written against it ("key=" or "key=value"), a line that
/// FindKey never finds; positions the stream right after that word.
bool FindGluedKey(std::istream& in, const char* key, bool fromStart, char comment);

/// FindKey, then one integer in C syntax (0x hex, leading 0 octal).
bool ReadInt(std::istream& in, const char* key, std::int32_t& out, bool fromStart, char comment);

/// FindKey, then one real.
bool ReadFloat(std::istream& in, const char* key, float& out, bool fromStart, char comment);

/// FindKey, then the text between the first two double quotes of the line.
bool ReadQuoted(std::istream& in, const char* key, char* out, std::size_t size, bool fromStart,
                char comment);

/// FindKey, then the rest of the line (cut to size - 1 characters).
bool ReadLine(std::istream& in, const char* key, char* out, std::size_t size, bool fromStart,
              char comment);

/// FindKey, then a bracketed list of count reals.
bool ReadFloats(std::istream& in, const char* key, float* out, int count, bool fromStart,
                char comment);

/// FindKey, then a bracketed list of count integers.
bool ReadInts(std::istream& in, const char* key, std::int32_t* out, int count, bool fromStart,
              char comment);

/// Copies the text between the first two double quotes of source into out;
/// returns the position just after the closing quote, or null (out unchanged)
/// when a quote is missing or the text does not fit.
const char* ExtractQuoted(char* out, const char* source, std::size_t size);

/// Reads one integer in C syntax from the stream as a map file does: blanks
/// skipped, sign, 0x hex, leading-0 octal, at most 15 characters.
bool ExtractInt(std::istream& in, std::int32_t& out);


/// The integers of a map file's body, read from the stream in blocks by the
/// rules of ExtractInt: each read gives the value and the result that
/// ExtractInt would give at that point, without its per-character stream
/// checks. Once a read fails, every later one fails and leaves its output
/// unchanged, as on the failed stream.
class CIntegerReader
{
public:
    explicit CIntegerReader(std::istream& in, std::size_t blockSize = std::size_t(1) << 16);

    /// ExtractInt(in, out) on the characters not yet read.
    bool Next(std::int32_t& out);

private:
    /// Moves the unread characters to the front of the block and reads more.
    void Fill();

    std::istream& in;         ///< the stream read; past the block's characters
    std::vector<char> block;  ///< characters read from the stream
    std::size_t at;           ///< the first unread character of the block
    std::size_t size;         ///< characters held in the block
    bool ended;               ///< the stream gives no more characters
    bool failed;              ///< a read failed; the rest fail too
};
