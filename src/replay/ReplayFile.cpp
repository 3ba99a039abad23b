// Writing and reading the replay format. Every event kind is one row of a
// table naming the fields its line holds, their ranges and where they go in
// the event, so writing and reading cannot drift apart.
#include "replay/ReplayFile.h"

#include <charconv>
#include <limits>
#include <string_view>

#include "defs/Digest.h"

namespace {

// Converts a replay between memory and lines of text: a version line, a map line, data lines,
// event lines that start with their turn, and an end line. The three text functions return whole
// lines; ReadReplay runs a CReplayReader that expects them in that order and stops at the first
// error. Both directions go through kEventKinds: writing finds the row by event type and calls
// get, reading finds it by word and calls set. A last line without a line feed counts as cut short
// and, once the version and map lines are read, is noted instead of refused.
constexpr std::string_view kMagic = "dunmarch replay";
constexpr std::string_view kMapWord = "map";
constexpr std::string_view kDataWord = "data";
constexpr std::string_view kEndWord = "end";
// The word of the fallback row. ReadTurn also tests for it, to refuse types that have a word of
// their own.
constexpr std::string_view kOtherWord = "other";
/// Written for a data file the game could not read.
constexpr std::string_view kNoDigest = "none";
// A 64-bit digest takes 16 digits of 4 bits each, leading zeros included.
constexpr int kDigestDigits = 16;
constexpr int kHexBase = 16;
/// Bytes of a file name written as %XX: blanks and controls would break
/// the line into words, and % itself starts the escape.
constexpr char kEscape = '%';
// From here to kLastPlain lie the printable ASCII characters without the blank, codes 33 to 126. A
// byte outside them, such as one of a UTF-8 accented letter, is escaped.
constexpr unsigned char kFirstPlain = '!';
constexpr unsigned char kLastPlain = '~';
// 4194304 tiles; the casts to std::int32_t in ReadMap rely on this bound.
constexpr int kMaxMapSide = 1 << 22;

/// SDL 1.2 numbers its event types in a byte; the browser's SDL in more.
using EventType = decltype(SDL_Event::type);

/// One field of an event line: its range and its place in the event.
struct EventField
{
    const char* what;                          ///< named in errors
    // Both limits are inclusive. ReadTurn checks them before it calls set, so the narrowing casts
    // in the set functions lose nothing.
    long long low;
    long long high;
    // Plain function pointers, which is why the lambdas below capture nothing.
    long long (*get)(const SDL_Event& event);
    void (*set)(SDL_Event& event, long long value);
};

// SDLK_LAST is one past the last key symbol, hence the minus one.
constexpr EventField kKeySymbol{"key symbol", 0, SDLK_LAST - 1,
    [](const SDL_Event& e) { return (long long)e.key.keysym.sym; },
    [](SDL_Event& e, long long v) { e.key.keysym.sym = SDLKey(v); }};
constexpr EventField kKeyState{"key state", SDL_RELEASED, SDL_PRESSED,
    [](const SDL_Event& e) { return (long long)e.key.state; },
    [](SDL_Event& e, long long v) { e.key.state = Uint8(v); }};
// SDL_Event is a union, and clicks and motion keep their position in different structs. Each
// therefore has its own pair of fields, although the errors call both pairs x and y.
constexpr EventField kMouseX{"x", 0, std::numeric_limits<Uint16>::max(),
    [](const SDL_Event& e) { return (long long)e.button.x; },
    [](SDL_Event& e, long long v) { e.button.x = Uint16(v); }};
constexpr EventField kMouseY{"y", 0, std::numeric_limits<Uint16>::max(),
    [](const SDL_Event& e) { return (long long)e.button.y; },
    [](SDL_Event& e, long long v) { e.button.y = Uint16(v); }};
// SDL numbers mouse buttons from 1, so 0 is refused.
constexpr EventField kMouseButton{"mouse button", 1, std::numeric_limits<Uint8>::max(),
    [](const SDL_Event& e) { return (long long)e.button.button; },
    [](SDL_Event& e, long long v) { e.button.button = Uint8(v); }};
constexpr EventField kMotionX{"x", 0, std::numeric_limits<Uint16>::max(),
    [](const SDL_Event& e) { return (long long)e.motion.x; },
    [](SDL_Event& e, long long v) { e.motion.x = Uint16(v); }};
constexpr EventField kMotionY{"y", 0, std::numeric_limits<Uint16>::max(),
    [](const SDL_Event& e) { return (long long)e.motion.y; },
    [](SDL_Event& e, long long v) { e.motion.y = Uint16(v); }};
// A mask with one bit for each button held during the motion, not a button number, so 0 is valid.
constexpr EventField kMotionButtons{"mouse buttons", 0, std::numeric_limits<Uint8>::max(),
    [](const SDL_Event& e) { return (long long)e.motion.state; },
    [](SDL_Event& e, long long v) { e.motion.state = Uint8(v); }};
constexpr EventField kActiveGain{"gain", 0, 1,
    [](const SDL_Event& e) { return (long long)e.active.gain; },
    [](SDL_Event& e, long long v) { e.active.gain = Uint8(v); }};
// A set of flag bits, so the whole byte is allowed.
constexpr EventField kActiveState{"focus state", 0, std::numeric_limits<Uint8>::max(),
    [](const SDL_Event& e) { return (long long)e.active.state; },
    [](SDL_Event& e, long long v) { e.active.state = Uint8(v); }};
// SDL_NOEVENT means that there is no event, so the range starts above it. The upper end follows
// the width of SDL's type field: 255 where that is a byte.
constexpr EventField kOtherType{"event type", SDL_NOEVENT + 1, std::numeric_limits<EventType>::max(),
    [](const SDL_Event& e) { return (long long)e.type; },
    [](SDL_Event& e, long long v) { e.type = EventType(v); }};

// The largest fieldCount in the table; a row with more fields needs this raised.
constexpr int kMaxFields = 3;

/// One kind of event line.
struct EventKind
{
    std::string_view word;
    EventType type;                    ///< SDL_NOEVENT: any type without a kind of its own
    // How many entries of fields are in use. The rest have null functions, so loops must stop at
    // this count and not at kMaxFields.
    int fieldCount;
    EventField fields[kMaxFields];
};

// The kinds the handlers tell apart, with the fields they read; any other
// event still took its turn's poll, so it is kept by its type alone.
const EventKind kEventKinds[] = {
    {"keydown", SDL_KEYDOWN, 2, {kKeySymbol, kKeyState}},
    {"keyup", SDL_KEYUP, 2, {kKeySymbol, kKeyState}},
    {"buttondown", SDL_MOUSEBUTTONDOWN, 3, {kMouseX, kMouseY, kMouseButton}},
    {"buttonup", SDL_MOUSEBUTTONUP, 3, {kMouseX, kMouseY, kMouseButton}},
    {"motion", SDL_MOUSEMOTION, 3, {kMotionX, kMotionY, kMotionButtons}},
    {"active", SDL_ACTIVEEVENT, 2, {kActiveGain, kActiveState}},
    {"quit", SDL_QUIT, 0, {}},
    {kOtherWord, SDL_NOEVENT, 1, {kOtherType}},
};

// A type without a row of its own gets the last row, so "other" must stay at the end of
// kEventKinds. The reference points into the table, which lets ReadTurn compare rows by address.
const EventKind& KindOfType(EventType type)
{
    for (const EventKind& kind : kEventKinds) {
        if (kind.type == type) return kind;
    }
    return kEventKinds[std::size(kEventKinds) - 1];
}

// Null for an unknown word: unlike KindOfType there is no fallback, so a misspelt event becomes an
// error.
const EventKind* KindOfWord(std::string_view word)
{
    for (const EventKind& kind : kEventKinds) {
        if (kind.word == word) return &kind;
    }
    return nullptr;
}

/// The fields the handlers do not read but SDL always sets with them.
void Complete(SDL_Event& event)
{
    // Chooses by event.type, which must be set before the call.
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: event.key.type = event.type; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        event.button.type = event.type;
        // The state is not in the line because the type already implies it.
        event.button.state = event.type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        break;
    case SDL_ACTIVEEVENT: event.active.type = event.type; break;
    case SDL_MOUSEMOTION: event.motion.type = event.type; break;
    default: break;
    }
}

// Makes the name a single word that Words cannot split: "my map%1" becomes "my%20map%251".
// UnescapeName turns it back.
std::string EscapeName(const std::string& name)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const char c : name) {
        // A plain char may be negative for bytes above 127, which would give a negative index into
        // kDigits.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= kFirstPlain && byte <= kLastPlain && c != kEscape) {
            text += c;
        } else {
            text += kEscape;
            text += kDigits[byte / kHexBase];
            text += kDigits[byte % kHexBase];
        }
    }
    return text;
}

// Accepts upper case as well, though EscapeName writes lower case.
std::optional<int> HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

std::optional<std::string> UnescapeName(std::string_view text)
{
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != kEscape) {
            name += text[i];
            continue;
        }
        // Two characters must follow the escape sign: "%2" has size 2 and is refused at i = 0,
        // while "%20" has size 3 and passes.
        if (i + 2 >= text.size()) return std::nullopt;
        const auto high = HexDigit(text[i + 1]);
        const auto low = HexDigit(text[i + 2]);
        if (!high || !low) return std::nullopt;
        name += char(*high * kHexBase + *low);
        // These two steps and the loop's own one pass the three characters of the escape.
        i += 2;
    }
    return name;
}

/// The words of a line, split at blanks.
std::vector<std::string_view> Words(std::string_view line)
{
    // The words are views into line, so they are valid only while its text lives unchanged. A run
    // of blanks separates like a single one, and a line of blanks gives no words.
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        const std::size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
        // Trailing blanks leave at equal to start, which must not add an empty word.
        if (at > start) words.push_back(line.substr(start, at - start));
    }
    return words;
}

}  // namespace

// The digits must fill the whole word and the value must lie from low to high, both included.
// "12a" and "+3" give nothing, and neither does a number too large for long long, which from_chars
// reports as an error.
std::optional<long long> ReadReplayNumber(std::string_view word, long long low, long long high)
{
    // from_chars would accept a leading minus; testing the first character refuses even "-0".
    if (word.empty() || word.front() < '0' || word.front() > '9') return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

namespace {

// Takes exactly 16 digits, with no prefix or sign. That length just fills 64 bits, so the value
// cannot overflow, and a digest that lost digits is refused.
std::optional<std::uint64_t> Digest(std::string_view word)
{
    if (word.size() != kDigestDigits) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, kHexBase);
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

/// Reads the lines of one replay, keeping the line number for errors.
class CReplayReader
{
public:
    // Both objects must outlive the reader. Results are added to replay as the lines are read, so
    // it should start empty, and after an error it holds what came before the bad line.
    CReplayReader(std::istream& in, Replay& replay) : in(in), replay(replay) {}

    std::optional<ReplayError> Read()
    {
        std::string line;
        if (!Next(line)) return FailMissing("the file is empty or cut short: not a Dunmarch replay");
        // Compared as a whole, so extra blanks are refused too. A line that begins with the right
        // words but differs after them gets the message about the version.
        if (line != std::string(kMagic) + " " + std::to_string(kReplayVersion)) {
            if (line.starts_with(kMagic)) return Fail("this replay is of a format version this player does not read (it reads " +
                                                      std::to_string(kReplayVersion) + ")");
            return Fail("not a Dunmarch replay: the first line must be \"" + std::string(kMagic) + " " +
                        std::to_string(kReplayVersion) + "\"");
        }
        if (!Next(line)) return FailMissing("the replay ends before its map line");
        if (auto error = ReadMap(line)) return error;
        // more and line carry one line of look-ahead: the line that ends the data loop is the
        // first event or end line, and the loop after it starts with that line.
        bool more = Next(line);
        // Next returns true only for a line with at least one word, so front() has something to
        // return.
        for (; more && Words(line).front() == kDataWord; more = Next(line)) {
            if (auto error = ReadData(line)) return error;
        }
        for (; more; more = Next(line)) {
            // ReadTurn sets end, so a further complete line that is not blank fails here. A replay
            // without an end line is not an error; end then stays empty.
            if (replay.end) return Fail("nothing may follow the end line");
            if (auto error = ReadTurn(line)) return error;
        }
        // The complete lines before the cut are kept, and the caller learns where the cut was.
        if (cutShort) replay.cutShortLine = lineNumber;
        return std::nullopt;
    }

private:
    /// The next line that is not blank, without its line end; false at the
    /// end of the file and for a last line cut short, which is kept aside.
    bool Next(std::string& line)
    {
        while (std::getline(in, line)) {
            ++lineNumber;
            // getline sets eof here only when it ran out of input before meeting a line feed; a
            // last line that has its line feed leaves it clear.
            if (in.eof()) {
                // No line end: the writer was stopped in the middle of it.
                cutShort = !Words(line).empty();
                line.clear();
                return false;
            }
            // Allows files with CRLF line ends; with the carriage return left on, the exact
            // comparison of the first line would fail.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!Words(line).empty()) return true;
        }
        line.clear();
        return false;
    }

    ReplayError Fail(std::string message) const { return ReplayError{lineNumber, std::move(message)}; }
    /// For a line the file ends before: the line after the last one read,
    /// or the last one itself when it was cut short.
    ReplayError FailMissing(std::string message) const
    {
        return ReplayError{cutShort ? lineNumber : lineNumber + 1, std::move(message)};
    }

    std::optional<ReplayError> ReadMap(const std::string& line)
    {
        const auto words = Words(line);
        if (words.size() != 3 || words[0] != kMapWord) return Fail("expected \"map WIDTH HEIGHT\"");
        const auto width = ReadReplayNumber(words[1], 0, kMaxMapSide);
        const auto height = ReadReplayNumber(words[2], 0, kMaxMapSide);
        if (!width || !height) return Fail("the map size is not two numbers from 0 to " + std::to_string(kMaxMapSide));
        replay.mapWidth = std::int32_t(*width);
        replay.mapHeight = std::int32_t(*height);
        return std::nullopt;
    }

    std::optional<ReplayError> ReadData(const std::string& line)
    {
        const auto words = Words(line);
        if (words.size() != 3) return Fail("expected \"data DIGEST FILE\"");
        DataFileDigest file;
        // For the word "none" the digest stays empty, which ReplayHeaderText writes as "none"
        // again. The word cannot be mistaken for a digest, being shorter than 16 characters.
        if (words[1] != kNoDigest) {
            file.digest = Digest(words[1]);
            if (!file.digest) return Fail("the digest of a data file is not 16 hexadecimal digits");
        }
        const auto name = UnescapeName(words[2]);
        if (!name) return Fail("a data file name has a broken %XX escape");
        file.name = *name;
        replay.dataFiles.push_back(std::move(file));
        return std::nullopt;
    }

    std::optional<ReplayError> ReadTurn(const std::string& line)
    {
        const auto words = Words(line);
        const auto turn = ReadReplayNumber(words[0], 1, std::numeric_limits<std::uint32_t>::max());
        if (!turn) return Fail("a line must start with a turn number from 1 to 4294967295");
        if (words.size() < 2) return Fail("a turn number without an event");
        // 0 before the first event, so an event on turn 1 is accepted.
        const std::uint32_t lastTurn = replay.events.empty() ? 0 : replay.events.back().turn;
        if (words[1] == kEndWord) {
            if (words.size() != 3) return Fail("expected \"TURN end DIGEST\"");
            // The end may share the last event's turn, which another event may not: after an event
            // on turn 120, an end at 120 passes and an event at 120 fails.
            if (*turn < lastTurn) return Fail("the end comes before the last event's turn");
            if (*turn - lastTurn > kMaxTurnsBeforeEnd) {
                return Fail("the end comes " + std::to_string(*turn - lastTurn) + " turns after the last event, more "
                            "than the " + std::to_string(kMaxTurnsBeforeEnd) + " a replay may play on for");
            }
            const auto digest = Digest(words[2]);
            if (!digest) return Fail("the end digest is not 16 hexadecimal digits");
            replay.end = ReplayEnd{std::uint32_t(*turn), *digest};
            return std::nullopt;
        }
        if (*turn <= lastTurn) return Fail("turns must rise from line to line: a turn polls one event at most");
        const EventKind* kind = KindOfWord(words[1]);
        if (!kind) return Fail("unknown event \"" + std::string(words[1]) + "\"");
        // Two words precede the fields, the turn and the kind: "57 keydown 97 1" has four, for key
        // symbol 97 pressed on turn 57.
        if (int(words.size()) != 2 + kind->fieldCount) {
            return Fail("a " + std::string(kind->word) + " event takes " + std::to_string(kind->fieldCount) + " numbers");
        }
        ReplayEvent entry{std::uint32_t(*turn), SDL_Event{}};
        // For "other" this is SDL_NOEVENT until its one field overwrites it in the loop.
        entry.event.type = kind->type;
        for (int i = 0; i < kind->fieldCount; ++i) {
            const EventField& field = kind->fields[i];
            const auto value = ReadReplayNumber(words[std::size_t(2 + i)], field.low, field.high);
            if (!value) {
                return Fail("the " + std::string(field.what) + " must be from " + std::to_string(field.low) + " to " +
                            std::to_string(field.high));
            }
            field.set(entry.event, *value);
        }
        // Can be tested only now that the field has set the type. An event with a row of its own
        // must use it, or its fields would be lost: in SDL 1.2 "40 other 2" is refused because
        // type 2 is a key press.
        if (kind->word == kOtherWord && &KindOfType(entry.event.type) != kind) {
            return Fail("an event of this type is written as \"" + std::string(KindOfType(entry.event.type).word) + "\"");
        }
        // Comes after the fields because the final type decides what is completed.
        Complete(entry.event);
        replay.events.push_back(entry);
        return std::nullopt;
    }

    std::istream& in;
    Replay& replay;
    // Blank lines are counted too, so errors name the line as an editor shows it.
    int lineNumber = 0;
    bool cutShort = false;
};

}  // namespace

// Gives the lines that Read expects first, in its order. The closing line feeds matter: a last
// line without one would be taken as cut short.
std::string ReplayHeaderText(const Replay& replay)
{
    std::string text = std::string(kMagic) + " " + std::to_string(kReplayVersion) + "\n";
    text += std::string(kMapWord) + " " + std::to_string(replay.mapWidth) + " " + std::to_string(replay.mapHeight) + "\n";
    for (const DataFileDigest& file : replay.dataFiles) {
        text += std::string(kDataWord) + " " + (file.digest ? DigestText(*file.digest) : std::string(kNoDigest)) + " " +
                EscapeName(file.name) + "\n";
    }
    return text;
}

// Writes the fields in the order of the row, the same order in which ReadTurn assigns them. An
// event without a row of its own keeps only its type: type 24 on turn 40 gives "40 other 24".
std::string ReplayEventText(const ReplayEvent& entry)
{
    const EventKind& kind = KindOfType(entry.event.type);
    std::string text = std::to_string(entry.turn) + " " + std::string(kind.word);
    for (int i = 0; i < kind.fieldCount; ++i) text += " " + std::to_string(kind.fields[i].get(entry.event));
    return text + "\n";
}

std::string ReplayEndText(const ReplayEnd& end)
{
    return std::to_string(end.turn) + " " + std::string(kEndWord) + " " + DigestText(end.digest) + "\n";
}

// An empty result means success, even for a replay that was cut short after its map line; the
// caller must look at end and cutShortLine to tell whether it is whole.
std::optional<ReplayError> ReadReplay(std::istream& in, Replay& replay)
{
    return CReplayReader(in, replay).Read();
}
