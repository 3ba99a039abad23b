// The keyed text reader: section and key searches over an open stream, and
// the value readers that follow a found key. Numbers are parsed here
// character by character rather than with operator>>, because a failed
// extraction there writes 0 into the output, while a value that does not
// parse must leave a real (and an integer at the end of the file) unchanged.
#include "defs/KeyedText.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

#include "defs/BoundedText.h"

namespace {

constexpr std::size_t kMaxWord = 1023;          // longest word of the format
constexpr std::size_t kMaxQuotedSource = 1023;  // characters after "=" searched for quotes
constexpr std::size_t kMaxIntegerText = 15;     // characters an integer may take
constexpr std::size_t kMaxRealText = 19;        // characters a real may take
constexpr int kEnd = std::char_traits<char>::eof();

bool IsBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsDigitOfBase(int c, int base)
{
    if (base == 16) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }
    return c >= '0' && c < '0' + base;
}

int DigitValue(int c)
{
    if (c >= 'a') return c - 'a' + 10;
    if (c >= 'A') return c - 'A' + 10;
    return c - '0';
}

/// The next character without taking it. Unlike istream::peek, looking
/// again after reaching the end does not fail the stream. Otherwise it acts
/// as peek does, on the stream's buffer directly: the sentry that peek and
/// get build for every character was most of the time of loading a large map.
[[gnu::always_inline]] inline int Peek(std::istream& in)
{
    if (in.eof()) return kEnd;
    if (!in.good()) {
        // The failed sentry of peek.
        in.setstate(std::ios::failbit);
        return kEnd;
    }
    int c = kEnd;
    try {
        c = in.rdbuf()->sgetc();
    } catch (...) {
        // A buffer whose read throws (a folder opened as a file) makes the
        // stream bad, as it does in peek.
        in.setstate(std::ios::badbit);
        return kEnd;
    }
    if (c == kEnd) in.setstate(std::ios::eofbit);
    return c;
}

/// Takes the character that Peek has just returned; it is in the buffer.
[[gnu::always_inline]] inline int Take(std::istream& in)
{
    return in.rdbuf()->sbumpc();
}

/// Skips blanks and line ends; leaves the first other character unread
/// and returns it (or the end).
int SkipBlanks(std::istream& in)
{
    int c = Peek(in);
    for (; IsBlank(c); c = Peek(in)) Take(in);
    return c;
}

/// Peek that remembers what it saw. A character seen and not taken is still
/// in the buffer, so looking again would change nothing; the end is looked
/// at again each time, because on a failed stream each look fails it again.
class CLookAhead
{
public:
    CLookAhead(std::istream& in, int seen) : in(in), next(seen) {}

    int Peek()
    {
        if (next == kEnd) next = ::Peek(in);
        return next;
    }

    int Take()
    {
        next = kEnd;
        return ::Take(in);
    }

private:
    std::istream& in;  ///< the stream read
    int next;          ///< the character seen and not taken, or kEnd
};

/// Takes everything up to and including the next line end. Over-long lines
/// are passed over whole, so the next search starts on a real line.
void SkipLine(std::istream& in)
{
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
}

/// Reads one word. False (and the stream failed) when only blanks remain.
/// A word beyond the format's limit is kept cut to kMaxWord + 1 characters,
/// so that it equals no key or header within the limit.
bool ReadWord(std::istream& in, std::string& word)
{
    word.clear();
    if (!in) return false;
    SkipBlanks(in);
    for (int c = Peek(in); c != kEnd && !IsBlank(c); c = Peek(in)) {
        Take(in);
        if (word.size() <= kMaxWord) word.push_back(char(c));
    }
    if (word.empty()) {
        in.setstate(std::ios::failbit);
        return false;
    }
    return true;
}

/// Reads the rest of the line, at most limit characters, taking the line
/// end (LF or CR LF, neither stored) when it is reached; a longer line's
/// remainder stays unread.
std::string ReadRestOfLine(std::istream& in, std::size_t limit)
{
    std::string text;
    while (true) {
        const int c = Peek(in);
        if (c == kEnd) break;
        if (c == '\n') {
            Take(in);
            break;
        }
        if (c == '\r') {
            Take(in);
            if (Peek(in) == '\n') {
                Take(in);
                break;
            }
            // A lone CR is an ordinary character of the value.
            if (text.size() >= limit) {
                in.unget();
                break;
            }
            text.push_back('\r');
            continue;
        }
        if (text.size() >= limit) break;
        Take(in);
        text.push_back(char(c));
    }
    return text;
}

/// Reads one real into out; a text with no digit leaves out unchanged and
/// fails the stream.
void ExtractFloat(std::istream& in, float& out)
{
    if (!in) return;
    SkipBlanks(in);
    std::string text;
    auto take = [&in, &text]() {
        if (text.size() >= kMaxRealText) return false;
        text.push_back(char(Take(in)));
        return true;
    };
    auto takeDigits = [&in, &take]() {
        bool any = false;
        while (IsDigitOfBase(Peek(in), 10) && take()) any = true;
        return any;
    };
    if (Peek(in) == '+' || Peek(in) == '-') take();
    bool digits = takeDigits();
    if (Peek(in) == '.' && take()) digits = takeDigits() || digits;
    if (!digits) {
        in.setstate(std::ios::failbit);
        return;
    }
    std::size_t mantissaLength = text.size();
    if ((Peek(in) == 'e' || Peek(in) == 'E') && take()) {
        if (Peek(in) == '+' || Peek(in) == '-') take();
        // An exponent with no digit is not part of the number.
        if (takeDigits()) mantissaLength = text.size();
    }
    // strtof saturates a value beyond float's range instead of failing.
    out = std::strtof(text.substr(0, mantissaLength).c_str(), nullptr);
}

/// Reads a bracketed list of count values with extract; the bracket words
/// are read and not looked at.
template <typename T, typename Extract>
void ReadList(std::istream& in, T* out, int count, Extract extract)
{
    std::string bracket;
    ReadWord(in, bracket);
    for (int i = 0; out && i < count; ++i) extract(in, out[i]);
    ReadWord(in, bracket);
}

}  // namespace

void NextLine(std::istream& in, char comment)
{
    in.clear();
    const std::streampos position = in.tellg();
    // Stepping back one character keeps a stream that already stands at a
    // line start on that line; at the top of the file it cannot step back,
    // which is what makes every search skip the title line.
    if (position > 0) in.seekg(position - std::streamoff(1));
    SkipLine(in);
    while (Peek(in) == comment) SkipLine(in);
}

namespace {

/// Reads the first word of each line from the current line (or from the
/// top of the file) until one satisfies matches. With stopAtHeader, a
/// section header ends the scan. A scan that fails returns to where it started.
/// A first word that reaches the end of the file ends the scan too, even
/// when it is a match: a header or key with no line end after it is not found.
template <typename Matches>
bool ScanFirstWords(std::istream& in, Matches matches, bool fromStart, bool stopAtHeader, char comment)
{
    in.clear();
    const std::streampos remembered = in.tellg();
    if (fromStart) in.seekg(0);
    NextLine(in, comment);
    std::string word;
    while (true) {
        if (!ReadWord(in, word) || in.eof() || (stopAtHeader && word[0] == '[')) {
            in.clear();
            in.seekg(remembered);
            return false;
        }
        if (matches(word)) return true;
        NextLine(in, comment);
    }
}

}  // namespace

bool FindSection(std::istream& in, const char* name, bool fromStart, char comment)
{
    if (!name || std::strlen(name) > kMaxWord - 2) return false;
    const std::string header = std::string("[") + name + "]";
    // Other headers do not stop a section search.
    if (!ScanFirstWords(in, [&header](const std::string& word) { return word == header; }, fromStart,
                        false, comment)) {
        return false;
    }
    SkipLine(in);
    return true;
}

KeyLookup LookUpKey(std::istream& in, const char* key, bool fromStart, char comment,
                    std::streampos* keyEnd)
{
    if (!key || std::strlen(key) > kMaxWord) return KeyLookup::missing;
    // Without fromStart the search stays within the current section.
    if (!ScanFirstWords(in, [key](const std::string& word) { return word == key; }, fromStart,
                        !fromStart, comment)) {
        return KeyLookup::missing;
    }
    if (keyEnd) *keyEnd = in.tellg();
    std::string word;
    if (ReadWord(in, word) && word == "=") return KeyLookup::found;
    // A malformed key line is passed over, not returned to.
    in.clear();
    SkipLine(in);
    return KeyLookup::malformed;
}

bool FindKey(std::istream& in, const char* key, bool fromStart, char comment)
{
    return LookUpKey(in, key, fromStart, comment) == KeyLookup::found;
}

bool FindGluedKey(std::istream& in, const char* key, bool fromStart, char comment)
{
    if (!key || std::strlen(key) >= kMaxWord) return false;
    const std::string glued = std::string(key) + "=";
    return ScanFirstWords(in, [&glued](const std::string& word) { return word.starts_with(glued); },
                          fromStart, !fromStart, comment);
}

namespace {

/// The characters of a block of text in memory, read as CLookAhead reads a
/// stream: the end reads as kEnd.
class CTextCursor
{
public:
    CTextCursor(const char* text, const char* end) : at(text), end(end) {}

    int Peek() const { return at < end ? static_cast<unsigned char>(*at) : kEnd; }
    int Take() { return static_cast<unsigned char>(*at++); }
    const char* Position() const { return at; }

private:
    const char* at;   ///< the next character
    const char* end;  ///< just past the last character
};

/// One integer in C syntax from text, whose blanks are already skipped:
/// the rules of ExtractInt for a stream and for a block of text alike.
/// False when there is nothing before the end (out unchanged) or no digit
/// (out 0).
template <typename Text>
[[gnu::always_inline]] inline bool ParseInteger(Text& text, std::int32_t& out)
{
    if (text.Peek() == kEnd) return false;
    std::size_t taken = 0;
    auto take = [&text, &taken]() {
        ++taken;
        return text.Take();
    };
    bool negative = false;
    if (text.Peek() == '+' || text.Peek() == '-') negative = take() == '-';
    int base = 10;
    bool digits = false;
    std::int64_t value = 0;
    if (text.Peek() == '0') {
        take();
        digits = true;
        base = 8;
        if ((text.Peek() == 'x' || text.Peek() == 'X') && taken < kMaxIntegerText) {
            take();
            base = 16;
        }
    }
    // At most 15 characters fit, so the value cannot overflow 64 bits. The
    // character after the 15th is not looked at: at the end of the file
    // that look would mark the stream's end. One loop a base, so that each
    // multiplies by a constant: a large map holds a million integers.
    auto takeDigits = [&text, &taken, &take, &value, &digits](auto base) {
        while (taken < kMaxIntegerText && IsDigitOfBase(text.Peek(), base)) {
            value = value * base + DigitValue(take());
            digits = true;
        }
    };
    if (base == 10) takeDigits(std::integral_constant<int, 10>());
    else if (base == 8) takeDigits(std::integral_constant<int, 8>());
    else takeDigits(std::integral_constant<int, 16>());
    if (!digits) {
        out = 0;
        return false;
    }
    if (negative) value = -value;
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    out = std::int32_t(value < lowest ? lowest : value > highest ? highest : value);
    return true;
}

}  // namespace

bool ExtractInt(std::istream& in, std::int32_t& out)
{
    if (!in) return false;
    CLookAhead text(in, SkipBlanks(in));
    if (ParseInteger(text, out)) return true;
    in.setstate(std::ios::failbit);
    return false;
}

namespace {

/// The common case of a map's integers, an optional sign and one to seven
/// decimal digits, read eight characters at once: what ParseInteger gives,
/// without a branch a digit, whose outcome varies with each value's length.
/// text must hold at least kMaxIntegerText characters; position moves past
/// the integer. False, with nothing read, for any other integer.
bool ReadShortDecimal(const char* text, std::int32_t& out, std::size_t& position)
{
    const bool negative = text[0] == '-';
    const std::size_t sign = (negative || text[0] == '+') ? 1 : 0;
    const char* digits = text + sign;
    if (digits[0] < '1' || digits[0] > '9') return false;
    // Eight characters from the first digit lie within the fifteen.
    std::uint64_t chunk = 0;
    std::memcpy(&chunk, digits, sizeof chunk);
    if constexpr (std::endian::native != std::endian::little) chunk = __builtin_bswap64(chunk);
    constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0u;
    constexpr std::uint64_t kLow = 0x0F0F0F0F0F0F0F0Fu;
    // A byte of notDigit is non-zero, in its high half only, unless the
    // character is '0' to '9'; no sum carries from one byte into the next.
    const std::uint64_t notDigit = ((chunk & kHigh) ^ 0x3030303030303030u) | (((chunk & kLow) + 0x0606060606060606u) & kHigh);
    const std::uint64_t marks = ((notDigit >> 1) + 0x7878787878787878u) & 0x8080808080808080u;
    if (marks == 0) return false;  // eight digits or more: the general reader
    const int count = std::countr_zero(marks) / 8;
    // The digits moved to the top, the first the most significant, zeros
    // before them; then pairs, fours and eights of digits combined.
    std::uint64_t value = (chunk & kLow) << (8 * (8 - count));
    value = (value * 2561) >> 8 & 0x00FF00FF00FF00FFu;
    value = (value * 6553601) >> 16 & 0x0000FFFF0000FFFFu;
    value = (value * 42949672960001u) >> 32;
    out = std::int32_t(negative ? -std::int64_t(value) : std::int64_t(value));
    position += sign + std::size_t(count);
    return true;
}

}  // namespace

CIntegerReader::CIntegerReader(std::istream& in, std::size_t blockSize)
    : in(in), block(std::max(blockSize, kMaxIntegerText)), at(0), size(0), ended(!in), failed(false)
{
}

bool CIntegerReader::Next(std::int32_t& out)
{
    if (failed) return false;
    // An integer is read from the block only when all the characters it may
    // look at are there, so that a block's end never cuts one.
    // The position is kept in a local: a character of the block might be a
    // byte of the members, so a member would be stored at every step.
    const char* const start = block.data();
    std::size_t next = at;
    while (true) {
        while (next < size && IsBlank(static_cast<unsigned char>(start[next]))) ++next;
        if (size - next >= kMaxIntegerText || ended) break;
        at = next;
        Fill();
        next = at;
    }
    if (size - next >= kMaxIntegerText && ReadShortDecimal(start + next, out, next)) {
        at = next;
        return true;
    }
    CTextCursor text(start + next, start + size);
    if (!ParseInteger(text, out)) {
        failed = true;
        return false;
    }
    at = std::size_t(text.Position() - start);
    return true;
}

void CIntegerReader::Fill()
{
    std::memmove(block.data(), block.data() + at, size - at);
    size -= at;
    at = 0;
    // A read that stops short has met the end of the file or an error (a
    // folder opened as a file); either way no more characters come.
    in.read(block.data() + size, std::streamsize(block.size() - size));
    size += std::size_t(in.gcount());
    ended = !in;
}

bool ReadInt(std::istream& in, const char* key, std::int32_t& out, bool fromStart, char comment)
{
    if (!FindKey(in, key, fromStart, comment)) return false;
    ExtractInt(in, out);
    return true;
}

bool ReadFloat(std::istream& in, const char* key, float& out, bool fromStart, char comment)
{
    if (!FindKey(in, key, fromStart, comment)) return false;
    ExtractFloat(in, out);
    return true;
}

bool ReadQuoted(std::istream& in, const char* key, char* out, std::size_t size, bool fromStart,
                char comment)
{
    if (!FindKey(in, key, fromStart, comment)) return false;
    const std::string rest = ReadRestOfLine(in, kMaxQuotedSource);
    ExtractQuoted(out, rest.c_str(), size);
    return true;
}

bool ReadLine(std::istream& in, const char* key, char* out, std::size_t size, bool fromStart,
              char comment)
{
    if (!FindKey(in, key, fromStart, comment)) return false;
    if (out && size > 0) CopyText(out, size, ReadRestOfLine(in, size - 1).c_str());
    return true;
}

bool ReadFloats(std::istream& in, const char* key, float* out, int count, bool fromStart,
                char comment)
{
    if (!FindKey(in, key, fromStart, comment)) return false;
    ReadList(in, out, count, ExtractFloat);
    return true;
}

bool ReadInts(std::istream& in, const char* key, std::int32_t* out, int count, bool fromStart,
              char comment)
{
    if (!FindKey(in, key, fromStart, comment)) return false;
    ReadList(in, out, count, ExtractInt);
    return true;
}

const char* ExtractQuoted(char* out, const char* source, std::size_t size)
{
    if (!out || !source) return nullptr;
    const char* open = std::strchr(source, '"');
    if (!open) return nullptr;
    const char* close = std::strchr(open + 1, '"');
    if (!close) return nullptr;
    const std::size_t length = std::size_t(close - open - 1);
    if (length >= size) return nullptr;
    std::memcpy(out, open + 1, length);
    out[length] = '\0';
    return close + 1;
}
