// The keyed text reader, driven by a table of small files with the lookups
// made on them in order, each run on a file stream and a string stream.
#include "defs/KeyedText.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/CaseName.h"
#include "support/TestScreen.h"

namespace {

// Each value selects one reader call in RunStep. Rest calls no reader: it shows where the previous
// step left the stream, which the other steps can't show directly.
enum class Op
{
    Section,  // FindSection
    Key,      // FindKey
    Int,      // ReadInt
    Float,    // ReadFloat
    Quoted,   // ReadQuoted into a buffer of size bytes
    Line,     // ReadLine into a buffer of size bytes
    Ints,     // ReadInts of size elements
    Floats,   // ReadFloats of size elements
    Rest,     // not a lookup: the raw characters up to the next line end
};

// The steps of a case share one stream, so each begins where the one before it stopped, and
// reordering them changes what they test. In the table the members are given in this order, with
// size left out where 64 will do.
struct Step
{
    Op op;
    const char* name;   // section or key
    // True searches from the beginning of the file and passes headers on the way. False goes on
    // from the current position, and a key search then ends at the next header. With "[a] w = 3"
    // before "[b] w = 8", a true search for w gives 3 wherever the stream stood.
    bool fromStart;
    // True means that the key was found with its equals sign standing apart, not that a value
    // could be read. "i = abc" is found and gives 0, and an unclosed quote is found and leaves the
    // old text.
    bool found;         // the lookup's result
    // It is compared after failed lookups too: an expected "7" beside found false proves that the
    // integer was left as it was. Section and Key steps have no output, so they use null.
    const char* value;  // the output afterwards as text; null: not checked
    // List steps set it themselves, because every element is joined into the compared text,
    // including those that the file does not fill.
    int size = 64;      // buffer size or element count
};

struct Case
{
    const char* behaviour;
    std::string text;
    std::vector<Step> steps;
};

// Every output starts from these, so an untouched output shows.
constexpr std::int32_t kOldInt = 7;
// 7.5 is exact in binary and prints as "7.5", and it differs from kOldInt, so an untouched real
// can't be taken for an untouched integer.
constexpr float kOldFloat = 7.5f;
constexpr const char* kOldText = "old";

// Default stream formatting drops trailing zeros, so a list of floats reads "1 0.5 99999" and can
// be written that way in the table.
template <typename T>
std::string Join(const std::vector<T>& values)
{
    std::ostringstream text;
    for (std::size_t i = 0; i < values.size(); ++i) text << (i ? " " : "") << values[i];
    return text.str();
}

/// Runs one step and returns its output as text.
std::string RunStep(std::istream& in, const Step& step, bool& found)
{
    const char comment = '#';
    // The outputs are made anew for each step, so a value read by an earlier step can't pass for
    // the result of this one.
    std::int32_t integer = kOldInt;
    float real = kOldFloat;
    // kOldText needs four bytes with its terminator, so the buffer never gets smaller than that,
    // even for a step of size 0. The reader is still told step.size, which is what the step tests.
    std::vector<char> buffer(std::max(step.size, 4), '\0');
    std::strcpy(buffer.data(), kOldText);
    std::vector<std::int32_t> integers(std::size_t(std::max(step.size, 0)), kOldInt);
    std::vector<float> reals(std::size_t(std::max(step.size, 0)), kOldFloat);
    std::ostringstream out;
    switch (step.op) {
    case Op::Section: found = FindSection(in, step.name, step.fromStart, comment); return "";
    case Op::Key: found = FindKey(in, step.name, step.fromStart, comment); return "";
    case Op::Int:
        found = ReadInt(in, step.name, integer, step.fromStart, comment);
        return std::to_string(integer);
    case Op::Float:
        found = ReadFloat(in, step.name, real, step.fromStart, comment);
        // A stream prints 0.1 as "0.1", where std::to_string would give "0.100000" and no longer
        // match the table.
        out << real;
        return out.str();
    case Op::Quoted:
        found = ReadQuoted(in, step.name, buffer.data(), std::size_t(step.size), step.fromStart, comment);
        return buffer.data();
    case Op::Line:
        found = ReadLine(in, step.name, buffer.data(), std::size_t(step.size), step.fromStart, comment);
        return buffer.data();
    case Op::Ints:
        found = ReadInts(in, step.name, integers.data(), step.size, step.fromStart, comment);
        return Join(integers);
    case Op::Floats:
        found = ReadFloats(in, step.name, reals.data(), step.size, step.fromStart, comment);
        return Join(reals);
    // getline takes the line end off but keeps a carriage return, which is why the CR LF case
    // expects one at the end of its rest. It also moves the stream to the next line for the steps
    // that follow.
    case Op::Rest: {
        std::string rest;
        found = bool(std::getline(in, rest));
        return rest;
    }
    }
    return "";
}

// Nothing resets the stream between steps, so a reader that left it in a failed state would make
// the later steps fail too. The checks do not stop the case, and the trace gives the step's
// number, counted from 1, with its name; only Rest has none.
void RunCase(std::istream& in, const Case& testCase)
{
    for (std::size_t i = 0; i < testCase.steps.size(); ++i) {
        const Step& step = testCase.steps[i];
        SCOPED_TRACE("step " + std::to_string(i + 1) + " (" + (step.name ? step.name : "rest") + ")");
        bool found = false;
        const std::string value = RunStep(in, step, found);
        EXPECT_EQ(found, step.found);
        // Comparing a std::string with a null pointer is undefined, so a step without an expected
        // value must skip the comparison.
        if (step.value) {
            EXPECT_EQ(value, step.value);
        }
    }
}

// 31 characters and the terminator exactly fill a 32-byte buffer; k32 is one character too long
// for it. These strings must stay above kCases, which copies them and keeps pointers from c_str()
// while it is being initialized.
const std::string k31(31, 'a');
const std::string k32(32, 'b');
const std::string kLongWord(2000, 'x');
// With its two brackets the header comes to 1024 characters. The case that uses it expects the
// section not to be found and the stream to stay where it was.
const std::string kLongName(1022, 's');

// The first line of each text is a title that lookups skip, so keys under test start on the second
// line. Integers stop after 15 characters: "0000000000000012" has 16, so the first 15 read as
// octal 1 and the "2" stays for the Rest step. In the last case "x = 9" stands more than 1000
// characters into its line and must not count as a key line, so x gives 3. The 1100 quoted
// characters are refused although the buffer has 2000 bytes.
const std::vector<Case> kCases = {
    {"a header on the title line is never found; behind a title it is",
     "[root]\nx = 1\n[root]\nx = 2\n",
     {{Op::Section, "root", true, true, nullptr}, {Op::Int, "x", false, true, "2"}}},
    {"a title line is skipped from the start of the file even with fromStart false",
     "x = 5\nx = 6\n",
     {{Op::Int, "x", false, true, "6"}, {Op::Int, "x", true, true, "6"}}},
    {"keys of a section in any order; the next header ends a forward search",
     "#layout\n[a]\nh = 4\nw = 3\n[b]\ny = 9\nw = 8\n",
     {{Op::Section, "a", true, true, nullptr},
      {Op::Int, "w", false, true, "3"},
      {Op::Section, "a", true, true, nullptr},
      {Op::Int, "h", false, true, "4"},
      {Op::Int, "y", false, false, "7"},
      {Op::Int, "w", false, true, "3"},
      {Op::Int, "y", true, true, "9"},
      {Op::Int, "w", true, true, "3"}}},
    {"a section search passes other headers but never looks back",
     "#layout\n[a]\nw = 3\n[b]\nw = 8\n[c]\n",
     {{Op::Section, "b", false, true, nullptr},
      {Op::Section, "a", false, false, nullptr},
      {Op::Rest, nullptr, false, true, "w = 8"},
      {Op::Section, "c", true, true, nullptr},
      {Op::Int, "w", false, false, "7"}}},
    {"a failed search leaves the stream where it was",
     "#t\nx = 1 rest of line\ny = 2\n",
     {{Op::Key, "x", true, true, nullptr},
      {Op::Key, "z", false, false, nullptr},
      {Op::Rest, nullptr, false, true, " 1 rest of line"},
      {Op::Section, "none", true, false, nullptr},
      {Op::Int, "y", false, true, "2"}}},
    {"text after a value is ignored; an equals sign against the key hides it",
     "#t\nv = 12 apples\nx= 1\n",
     {{Op::Int, "v", true, true, "12"}, {Op::Int, "x", true, false, "7"}, {Op::Int, "x=", true, false, "7"}}},
    {"an equals sign against the value or missing fails there and moves past the line",
     "#t\ny =2\nz 3\ny = 4\nz = 5\n",
     {{Op::Int, "y", true, false, "7"},
      {Op::Rest, nullptr, false, true, "z 3"},
      {Op::Int, "y", true, false, "7"},
      {Op::Int, "y", false, true, "4"},
      {Op::Int, "z", true, false, "7"},
      {Op::Int, "z", false, true, "5"}}},
    {"integers in C syntax, at most 15 characters",
     "#t\na = 010\nb = 0x10\nc = -3\nd = 0X1f\ne = +7\nf = 09\ng = 0000000000000012\n"
     "h = 1234567890123456789\ni = -99999999999\n",
     {{Op::Int, "a", true, true, "8"},
      {Op::Int, "b", true, true, "16"},
      {Op::Int, "c", true, true, "-3"},
      {Op::Int, "d", true, true, "31"},
      {Op::Int, "e", true, true, "7"},
      {Op::Int, "f", true, true, "0"},
      {Op::Int, "g", true, true, "1"},
      {Op::Rest, nullptr, false, true, "2"},
      {Op::Int, "h", true, true, "2147483647"},
      {Op::Int, "i", true, true, "-2147483648"}}},
    {"reals with point, exponent and sign",
     "#t\na = 1.0\nb = 4.5\nc = -2.5e2\nd = .25\ne = 1E-1\nf = 3e\n",
     {{Op::Float, "a", true, true, "1"},
      {Op::Float, "b", true, true, "4.5"},
      {Op::Float, "c", true, true, "-250"},
      {Op::Float, "d", true, true, "0.25"},
      {Op::Float, "e", true, true, "0.1"},
      {Op::Float, "f", true, true, "3"}}},
    {"quoted text: 31 characters fit 32 bytes, 32 do not, a missing quote changes nothing",
     "#t\nq31 = \"" + k31 + "\"\nq32 = \"" + k32 + "\"\nnone = data/x.bmp\nopen = \"data\nempty = \"\"\n"
     "two = \"a b\" and \"c\"\n",
     {{Op::Quoted, "q31", true, true, k31.c_str(), 32},
      {Op::Quoted, "q32", true, true, kOldText, 32},
      {Op::Quoted, "none", true, true, kOldText},
      {Op::Quoted, "open", true, true, kOldText},
      {Op::Quoted, "empty", true, true, ""},
      {Op::Quoted, "two", true, true, "a b"}}},
    {"the rest of a line keeps its leading blank; a cut line leaves its remainder unread",
     "#t\nunittype = \"data/tank.dat\"\nlong = abcdefghij\nexact = abcd\nnext = 1\n",
     {{Op::Line, "unittype", true, true, " \"data/tank.dat\""},
      {Op::Line, "long", true, true, " abcd", 6},
      {Op::Rest, nullptr, false, true, "efghij"},
      {Op::Line, "exact", true, true, " abcd", 6},
      {Op::Rest, nullptr, false, true, "next = 1"},
      {Op::Line, "next", true, true, kOldText, 0}}},
    {"repeated keys are delivered in file order by forward searches",
     "#t\n[types]\nunittype = one\nunittype = two\n[other]\nunittype = three\n",
     {{Op::Section, "types", true, true, nullptr},
      {Op::Line, "unittype", false, true, " one"},
      {Op::Line, "unittype", false, true, " two"},
      {Op::Line, "unittype", false, false, kOldText}}},
    {"lists: short lists keep the rest, over several lines, then lookups go on",
     "#t\ncost = { 1 0.5 99999 }\nbuttons = { 1 0 1 }\nlong = [ 1\n  2\n 3 ]\nafter = 4\nend = { 5 6",
     {{Op::Floats, "cost", true, true, "1 0.5 99999 7.5 7.5 7.5 7.5 7.5 7.5 7.5 7.5 7.5 7.5 7.5 7.5 7.5", 16},
      {Op::Ints, "buttons", true, true, "1 0 1 0 7 7", 6},
      {Op::Ints, "long", true, true, "1 2 3", 3},
      {Op::Rest, nullptr, false, true, ""},
      {Op::Int, "after", false, true, "4"},
      {Op::Ints, "end", true, true, "5 6 7 7", 4}}},
    {"comment, blank and other key lines between header and key",
     "#t\n[s]\n\n# x = 1\n   # x = 2\n#x = 3\nother = 2\n\n\t\nx = 5\n",
     {{Op::Section, "s", true, true, nullptr}, {Op::Int, "x", false, true, "5"}}},
    {"values that do not parse; the next lookup works again",
     "#t\ni = abc\nj = -\nf = abc\ng = .\nk = 3\nm = \n  \n",
     {{Op::Int, "i", true, true, "0"},
      {Op::Int, "j", true, true, "0"},
      {Op::Float, "f", true, true, "7.5"},
      {Op::Float, "g", true, true, "7.5"},
      {Op::Int, "k", false, true, "3"},
      {Op::Int, "m", true, true, "7"},
      {Op::Float, "m", true, true, "7.5"}}},
    {"a key at the very end of the file",
     "#t\nx = 5\ny =",
     {{Op::Int, "x", true, true, "5"}, {Op::Int, "y", true, true, "7"}, {Op::Int, "x", false, false, "7"}}},
    {"a header that is the last word of the file, with no line end after it, is not found",
     "#t\nx = 1\n[last]",
     {{Op::Key, "x", true, true, nullptr},
      {Op::Section, "last", false, false, nullptr},
      {Op::Rest, nullptr, false, true, " 1"}}},
    {"a key that is the last word of the file is not found and the stream stays",
     "#t\nx = 1\nlast",
     {{Op::Key, "x", true, true, nullptr},
      {Op::Key, "last", false, false, nullptr},
      {Op::Rest, nullptr, false, true, " 1"}}},
    {"CR LF line ends belong to no value",
     "#t\r\n[s]\r\nx = 5\r\nname = \"Tank\"\r\nline = abc\r\nlist = { 1 2 }\r\nnext = 6\r\n",
     {{Op::Section, "s", true, true, nullptr},
      {Op::Int, "x", false, true, "5"},
      {Op::Quoted, "name", false, true, "Tank"},
      {Op::Line, "line", false, true, " abc"},
      {Op::Rest, nullptr, false, true, "list = { 1 2 }\r"},
      {Op::Ints, "list", true, true, "1 2", 2},
      {Op::Int, "next", false, true, "6"}}},
    {"over-long lines, words and names are passed over or rejected",
     "#t\n" + kLongWord + " = 1\npad = " + std::string(1020, 'a') + " x = 9\nx = 3\n[" + kLongName +
         "]\nq = \"" + std::string(1100, 'q') + "\"\n",
     {{Op::Int, "x", true, true, "3"},
      {Op::Key, "x", true, true, nullptr},
      {Op::Int, kLongWord.c_str(), true, false, "7"},
      {Op::Section, kLongName.c_str(), true, false, nullptr},
      {Op::Rest, nullptr, false, true, " 3"},
      {Op::Quoted, "q", true, true, kOldText, 2000}}},
};

// GoogleTest finds this through the namespace of Case, so it has to stay in the same one. Failures
// then show the behaviour in words instead of the object's bytes.
void PrintTo(const Case& testCase, std::ostream* out)
{
    *out << testCase.behaviour;
}

class KeyedTextTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(KeyedTextTest, LookupsOnAFileStream)
{
    // Declared before the stream so that it is destroyed after it, when the file is already
    // closed.
    TempDir folder;
    std::ifstream file(folder.Write("keys.dat", GetParam().text));
    ASSERT_TRUE(file.is_open());
    RunCase(file, GetParam());
}

// The same cases run in memory, so saving and restoring positions must work alike on both kinds of
// stream.
TEST_P(KeyedTextTest, LookupsOnAStringStream)
{
    std::istringstream text(GetParam().text);
    RunCase(text, GetParam());
}

// Each case becomes two tests, one for each TEST_P above, named from its index and its behaviour
// text.
INSTANTIATE_TEST_SUITE_P(Cases, KeyedTextTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return CaseTestName(info.index, info.param.behaviour); });

TEST(ExtractQuotedTest, CopiesTheTextBetweenTheFirstTwoQuotes)
{
    char out[8] = "old";
    const char* source = " \"tank\" \"boat\"";
    // The result points just past the closing quote: the blank is at 0, the quotes at 1 and 6, so
    // it is source + 7. A further call from there would meet "boat" next.
    EXPECT_EQ(ExtractQuoted(out, source, sizeof out), source + 7);
    EXPECT_STREQ(out, "tank");

    struct Refused
    {
        const char* source;
        std::size_t size;
    };
    // The eight digits need nine bytes with the terminator, one more than the size given. With
    // size 0 not even a terminator fits, so a well-formed text is refused as well.
    for (const Refused& refused : {Refused{"no quote", 8}, Refused{"one \" only", 8},
                                   Refused{"\"12345678\"", 8}, Refused{"\"ab\"", 0}}) {
        // Put back before each call, so that a partial copy by a refused call would show.
        std::strcpy(out, "old");
        EXPECT_EQ(ExtractQuoted(out, refused.source, refused.size), nullptr) << refused.source;
        EXPECT_STREQ(out, "old") << refused.source;
    }
    EXPECT_EQ(ExtractQuoted(nullptr, "\"ab\"", 8), nullptr);
    EXPECT_EQ(ExtractQuoted(out, nullptr, 8), nullptr);
}

// The result tells whether the key was found, so the readers return true even when there is
// nowhere to put the value.
TEST(ExtractQuotedTest, NullOutputBuffersOfTheReadersAreHarmless)
{
    std::istringstream text("#t\nq = \"a\"\nl = b\nn = { 1 2 }\n");
    EXPECT_TRUE(ReadQuoted(text, "q", nullptr, 32, true, '#'));
    EXPECT_TRUE(ReadLine(text, "l", nullptr, 32, true, '#'));
    EXPECT_TRUE(ReadInts(text, "n", nullptr, 2, true, '#'));
}

TEST(LookUpKeyTest, TellsAMissingKeyFromAMalformedKeyLineAndNamesTheLine)
{
    const std::string text = "#t\n[s]\nx =5\ny= 2\nz = 3\n[u]\nw = 1\n";
    std::istringstream in(text);
    // No key can end at -1, so the offsets checked below must come from the calls.
    std::streampos keyEnd = -1;
    EXPECT_EQ(LookUpKey(in, "z", true, '#', &keyEnd), KeyLookup::found);
    EXPECT_EQ(std::size_t(keyEnd), text.find("z =") + 1);
    // In "x =5" the equals sign touches the value. The key counts as present but malformed, its
    // end is still reported (offset 8), and the stream moves on to the start of the next line,
    // offset 12.
    EXPECT_EQ(LookUpKey(in, "x", true, '#', &keyEnd), KeyLookup::malformed);
    EXPECT_EQ(std::size_t(keyEnd), text.find("x =") + 1);
    EXPECT_EQ(std::size_t(in.tellg()), text.find("y="));
    ASSERT_TRUE(FindSection(in, "s", true, '#'));
    const std::streampos sectionStart = in.tellg();
    // "y=" is a single word and not the key y, so this line is passed over and the key is missing,
    // not malformed. FindGluedKey is the call that finds such lines.
    EXPECT_EQ(LookUpKey(in, "y", false, '#'), KeyLookup::missing);
    EXPECT_EQ(LookUpKey(in, "w", false, '#'), KeyLookup::missing) << "the next header ends the section";
    // Both missing lookups must put the stream back, so that the section can be searched again for
    // another key.
    EXPECT_EQ(in.tellg(), sectionStart);
    EXPECT_EQ(LookUpKey(in, "w", true, '#'), KeyLookup::found);
}

TEST(LookUpKeyTest, FindGluedKeyFindsTheLinesThatFindKeyPassesOver)
{
    const std::string text = "#t\n[s]\ny= 2\nv=4\nvv= 1\n[u]\nw= 1\n";
    std::istringstream in(text);
    EXPECT_FALSE(FindKey(in, "y", true, '#'));
    EXPECT_TRUE(FindGluedKey(in, "y", true, '#'));
    // The stream is left just after the equals sign, at offset 9 here, ready for the value to be
    // read.
    EXPECT_EQ(std::size_t(in.tellg()), text.find("y=") + 2);
    EXPECT_TRUE(FindGluedKey(in, "v", true, '#')) << "written against the value too";
    ASSERT_TRUE(FindSection(in, "s", true, '#'));
    const std::streampos sectionStart = in.tellg();
    EXPECT_FALSE(FindGluedKey(in, "w", false, '#')) << "the next header ends the section";
    EXPECT_EQ(in.tellg(), sectionStart);
    EXPECT_FALSE(FindGluedKey(in, "x", true, '#'));
}

// The prefix decides the base, as in C: 010 is 8 and 0x10 is 16. Any run of blanks or line ends
// separates values, so the line structure does not matter.
TEST(ExtractIntTest, ReadsAStreamOfIntegersAsTheMapFileHoldsThem)
{
    std::istringstream map("3 2\n 010\t0x10 -3\n+4\n\n 0 junk");
    const std::int32_t expected[] = {3, 2, 8, 16, -3, 4, 0};
    for (std::int32_t value : expected) {
        std::int32_t out = kOldInt;
        EXPECT_TRUE(ExtractInt(map, out));
        EXPECT_EQ(out, value);
    }
    std::int32_t out = kOldInt;
    // "junk" has no digit, so the read fails but still writes 0. The stream is then in a failed
    // state, and the next read changes nothing.
    EXPECT_FALSE(ExtractInt(map, out));
    EXPECT_EQ(out, 0) << "a value without digits reads as 0";
    out = kOldInt;
    EXPECT_FALSE(ExtractInt(map, out));
    EXPECT_EQ(out, kOldInt) << "a failed stream leaves later outputs alone";
}

// Together with the test above this gives a caller two kinds of failure to tell apart: an output
// left unchanged means that only blanks remained, while a 0 means that something other than a
// number stood there.
TEST(ExtractIntTest, OnlyBlanksBeforeTheEndLeaveTheOutputUnchanged)
{
    std::istringstream map("5 \n\t ");
    std::int32_t out = kOldInt;
    EXPECT_TRUE(ExtractInt(map, out));
    EXPECT_EQ(out, 5);
    out = kOldInt;
    EXPECT_FALSE(ExtractInt(map, out));
    EXPECT_EQ(out, kOldInt);
}

TEST(ExtractIntTest, LooksPastAValueOnlyWithinItsFifteenCharacters)
{
    // Whether the end of the file was looked at shows in the position
    // afterwards: once it was, tellg has none to give.
    struct Read
    {
        const char* text;
        bool read;
        std::int32_t out;
        std::streamoff position;  // tellg afterwards; -1: the end was looked at
    };
    // "12" ends only where the file does, so the reader has to look at the end. "123456789012345"
    // has reached 15 characters and stops without looking, so position 15 is still available.
    // Values beyond 32 bits are held at the nearest limit: that one gives 2147483647, and the
    // minus sign with fourteen sevens gives the lowest integer.
    const Read reads[] = {
        {"12", true, 12, -1},
        {"12 ", true, 12, 2},
        {"123456789012345", true, 2147483647, 15},
        {"-77777777777777", true, -2147483647 - 1, 15},
        {"0x", true, 0, -1},
        {"-", false, 0, -1},
    };
    TempDir folder;
    for (const Read& expected : reads) {
        std::ifstream file(folder.Write("map.gem", expected.text));
        std::istringstream text(expected.text);
        // The casts give both pointers one type, which the braced list needs to be deduced.
        for (std::istream* in : {static_cast<std::istream*>(&file), static_cast<std::istream*>(&text)}) {
            std::int32_t out = kOldInt;
            EXPECT_EQ(ExtractInt(*in, out), expected.read) << expected.text;
            EXPECT_EQ(out, expected.out) << expected.text;
            EXPECT_EQ(in->eof(), expected.position == -1) << expected.text;
            EXPECT_EQ(std::streamoff(in->tellg()), expected.position) << expected.text;
        }
    }
}

TEST(ExtractIntTest, AFolderOpenedAsAFileIsABadStream)
{
    TempDir folder;
    std::ifstream in(folder.Path());
    // Opening a folder succeeds here and only reading from it fails, so a check of is_open alone
    // would not notice.
    ASSERT_TRUE(in.is_open());
    std::int32_t out = kOldInt;
    EXPECT_FALSE(ExtractInt(in, out));
    EXPECT_EQ(out, kOldInt);
    EXPECT_TRUE(in.bad());
    // A second stream is needed because the first is already bad. The key search must return false
    // instead of waiting for an end of file that never comes.
    std::ifstream again(folder.Path());
    EXPECT_FALSE(FindKey(again, "x", true, '#'));
}

/// One read: its result and the value it left in an output that held kOldInt.
struct IntRead
{
    bool read;
    std::int32_t out;
    // Comparing both members makes a failure that wrote 0 differ from one that left the output
    // alone.
    bool operator==(const IntRead&) const = default;
};

std::ostream& operator<<(std::ostream& os, const IntRead& r)
{
    return os << (r.read ? "read " : "failed ") << r.out;
}

/// Reads with read until the first failure, and once more after it.
template <typename Read>
std::vector<IntRead> ReadAll(Read read)
{
    // The read after the first failure checks that failing is lasting and leaves the output alone.
    // For "0xg 1" the list is read 0, failed 0, failed 7; the 1 is never reached. The loop ends
    // only if read fails at some point, as it does at the end of a finite text.
    std::vector<IntRead> reads;
    while (true) {
        std::int32_t out = kOldInt;
        const bool ok = read(out);
        reads.push_back({ok, out});
        if (!ok) break;
    }
    std::int32_t out = kOldInt;
    const bool ok = read(out);
    reads.push_back({ok, out});
    return reads;
}

std::vector<IntRead> StreamReads(const std::string& text)
{
    std::istringstream in(text);
    return ReadAll([&in](std::int32_t& out) { return ExtractInt(in, out); });
}

// Same procedure as StreamReads, but through CIntegerReader, so the two lists can be compared
// element by element.
std::vector<IntRead> BlockReads(const std::string& text, std::size_t blockSize)
{
    std::istringstream in(text);
    CIntegerReader reader(in, blockSize);
    return ReadAll([&reader](std::int32_t& out) { return reader.Next(out); });
}

// Block sizes down to the longest integer, so that blocks end inside
// numbers, inside blanks and right after either.
constexpr std::size_t kBlockSizes[] = {1, 15, 16, 17, 23, std::size_t(1) << 16};

TEST(IntegerReaderTest, ReadsTheIntegersThatExtractIntReads)
{
    constexpr std::int32_t kMax = 2147483647;
    // Written as a subtraction because 2147483648 alone does not fit in 32 bits.
    constexpr std::int32_t kMin = -kMax - 1;
    const IntRead kAtEnd{false, kOldInt};  // only blanks were left
    const IntRead kNoDigit{false, 0};
    struct Case
    {
        std::string text;
        std::vector<IntRead> reads;
    };
    // What a value can't use begins the next one. "08" is octal 0, which stops at the 8, and then
    // 8. "0779" gives 63 and 9. Of "1234567890123456" the first 15 digits are held at kMax and the
    // sixteenth is read as 6. A text that fails on a character has one entry after kNoDigit, the
    // extra read of ReadAll.
    const Case cases[] = {
        {"08", {{true, 0}, {true, 8}, kAtEnd, kAtEnd}},
        {"0x", {{true, 0}, kAtEnd, kAtEnd}},
        {"0xg 1", {{true, 0}, kNoDigit, kAtEnd}},
        {"010x", {{true, 8}, kNoDigit, kAtEnd}},
        {"0x1F 077 0779", {{true, 31}, {true, 63}, {true, 63}, {true, 9}, kAtEnd, kAtEnd}},
        {"1234567890123456", {{true, kMax}, {true, 6}, kAtEnd, kAtEnd}},
        {"-" + std::string(14, '0') + "12", {{true, 0}, {true, 12}, kAtEnd, kAtEnd}},
        {"0x7fffffff 0X80000000 -0x80000001", {{true, kMax}, {true, kMax}, {true, kMin}, kAtEnd, kAtEnd}},
        {"+-1 2", {kNoDigit, kAtEnd}},
        {"-", {kNoDigit, kAtEnd}},
        {"7-3+2", {{true, 7}, {true, -3}, {true, 2}, kAtEnd, kAtEnd}},
        {" \t\r\n\v\f 5\n\n-3\r\n  ", {{true, 5}, {true, -3}, kAtEnd, kAtEnd}},
        {"", {kAtEnd, kAtEnd}},
        {"9 \x80 1", {{true, 9}, kNoDigit, kAtEnd}},
        {std::string("3\0 4", 4), {{true, 3}, kNoDigit, kAtEnd}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // ExtractInt is checked against the table as well, since the next test relies on it for
        // its expected values.
        EXPECT_EQ(StreamReads(c.text), c.reads);
        for (std::size_t blockSize : kBlockSizes) {
            EXPECT_EQ(BlockReads(c.text, blockSize), c.reads) << "blocks of " << blockSize;
        }
    }
}

TEST(IntegerReaderTest, BlockEndsNeverCutAValue)
{
    // Values of every length up to past the limit, between runs of blanks
    // longer than a block, so that every block size meets each kind of cut.
    std::string text;
    const char* const values[] = {"7", "-12", "0x1f", "0777", "08", "0x", "+99999", "5-3+2", "1234567", "-9876543", "12345678", "123456789012345678",
                                  "-0x7FFFFFFFFFFF12", "0000000000000009"};
    for (int round = 0; round < 40; ++round) {
        for (const char* value : values) {
            text += value;
            // The run is 1 to 41 long, so neighbouring values never join, and it can be longer
            // than every block size but the largest. Since the length depends on the text so far,
            // values fall at changing offsets: in round 0 "7" is followed by two line ends (1 + 1
            // % 41) and "-12" by seven (1 + 6 % 41).
            text += std::string(std::size_t(1 + (round * 7 + text.size()) % 41), round % 3 ? ' ' : '\n');
        }
    }
    text += "0x";  // a value cut by the end of the file
    const std::vector<IntRead> expected = StreamReads(text);
    // ReadAll stops at the first failure, so a value that could not be read early on would leave
    // two short lists that agree. 40 rounds of 14 values give at least 560 reads, well above this
    // bound.
    ASSERT_GT(expected.size(), 400u);
    for (std::size_t blockSize : kBlockSizes) {
        EXPECT_EQ(BlockReads(text, blockSize), expected) << "blocks of " << blockSize;
    }
}

TEST(IntegerReaderTest, AFolderOpenedAsAFileGivesNoIntegers)
{
    TempDir folder;
    std::ifstream in(folder.Path());
    ASSERT_TRUE(in.is_open());
    CIntegerReader reader(in);
    std::int32_t out = kOldInt;
    // A read error must end the reading like the end of the file does, with the output unchanged,
    // and not make the reader ask for another block for ever.
    EXPECT_FALSE(reader.Next(out));
    EXPECT_EQ(out, kOldInt);
}

}  // namespace
