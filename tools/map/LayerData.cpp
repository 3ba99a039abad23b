// Layer data decoding: CSV by hand (it is a list of numbers), Base64 by a
// strict table, the compressions by zlib and libzstd. Every decoder writes
// at most one gid more than the layer holds, so that no damaged or hostile
// block can make it allocate more than the layer's own size.
#include "map/LayerData.h"

#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "map/MapError.h"

namespace {

// A decoded binary block holds each gid as four bytes, lowest byte first.
constexpr std::size_t kGidBytes = 4;
/// gzip's header instead of zlib's, for inflateInit2.
constexpr int kGzipWindowBits = 15 + 16;
// 15 is zlib's largest window, so streams packed with a smaller one are read as well.
constexpr int kZlibWindowBits = 15;

// A fixed set instead of isspace, so the answer does not depend on the locale and a negative char
// is harmless.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Reads one number per turn, with blanks allowed on both sides of it: "1, 2,\n3" gives 1, 2 and 3.
// The result holds exactly count gids or the call fails.
std::vector<std::uint32_t> DecodeCsv(std::string_view text, std::size_t count, const LayerPlace& place)
{
    std::vector<std::uint32_t> gids;
    gids.reserve(count);
    std::size_t at = 0;
    while (true) {
        while (at < text.size() && IsBlank(text[at])) ++at;
        // Only wholly blank text ends here. After a comma gids is not empty, so "1,2," goes on to
        // parse an empty value and is refused.
        if (at == text.size() && gids.empty()) break;
        std::size_t end = at;
        while (end < text.size() && text[end] != ',' && !IsBlank(text[end])) ++end;
        std::uint32_t gid = 0;
        // The unsigned parse refuses a minus sign and anything above 4294967295. The message
        // quotes at most 20 characters, so a long run of junk does not fill it.
        if (!ParseWhole(text.substr(at, end - at), gid)) {
            FailLayer(place, "the CSV data holds \"" + std::string(text.substr(at, std::min<std::size_t>(end - at, 20))) +
                            "\", which is not a tile id");
        }
        // Tested before the value is stored, so the vector never grows past the count reserved for
        // it.
        if (gids.size() == count) FailTileCount(place, "the CSV data holds", true);
        gids.push_back(gid);
        at = end;
        while (at < text.size() && IsBlank(text[at])) ++at;
        if (at == text.size()) break;
        // A blank ended the number but no comma follows, as in "1 2".
        if (text[at] != ',') FailLayer(place, "the CSV data holds a value that is not a tile id");
        ++at;
    }
    if (gids.size() != count) FailTileCount(place, "the CSV data holds", false);
    return gids;
}

// Real entries run from 0 to 63, so this value cannot be mistaken for one.
constexpr std::uint8_t kNotBase64 = 0xFF;

// Maps a character back to its six bits, 'A' to 0 and '/' to 63. The index is an unsigned byte, so
// characters above 127 find an entry as well.
constexpr std::array<std::uint8_t, 256> Base64Table()
{
    std::array<std::uint8_t, 256> table{};
    for (auto& entry : table) entry = kNotBase64;
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::uint8_t i = 0; i < 64; ++i) table[std::uint8_t(alphabet[i])] = i;
    return table;
}

/// Standard Base64 with its padding; blanks anywhere are passed over, as
/// Tiled indents the block.
std::vector<std::uint8_t> DecodeBase64(std::string_view text, const LayerPlace& place)
{
    static constexpr auto table = Base64Table();
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t bits = 0;
    int held = 0;
    int padding = 0;
    for (const char c : text) {
        if (IsBlank(c)) continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const std::uint8_t value = table[std::uint8_t(c)];
        if (value == kNotBase64 || padding > 0) FailLayer(place, "the Base64 data is damaged");
        // Only the lowest held bits still count; older ones are cut off by the cast to a byte. For
        // "TW", 19 and 22 give 1238, and shifted right by 4 that is the byte 77, with 4 bits held
        // over.
        bits = bits << 6 | value;
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(std::uint8_t(bits >> held));
        }
    }
    // What is left over must be padding bits, as many as the '=' say.
    const bool whole = (held == 0 && padding == 0) || (held == 4 && padding == 2) || (held == 2 && padding == 1);
    // "TQ==" leaves four zero bits and passes, while "TR==" leaves a 1 among them and is refused.
    // A lone last character leaves six bits, which fits none of the allowed cases.
    if (!whole || (bits & ((1u << held) - 1)) != 0) FailLayer(place, "the Base64 data is damaged or truncated");
    return bytes;
}

std::vector<std::uint8_t> Inflate(const std::vector<std::uint8_t>& packed, int windowBits, std::size_t bytes,
                                  const char* what, const LayerPlace& place)
{
    // One byte of room beyond the expected size tells too long from just right: a 2 x 2 layer
    // expects 16 bytes, and a 17th proves there are more. The vector keeps this extra byte when
    // returned, so callers must go by their own count.
    std::vector<std::uint8_t> out(bytes + 1);
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK) FailLayer(place, "zlib cannot start");
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = uInt(packed.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    const int status = inflate(&stream, Z_FINISH);
    const std::size_t produced = stream.total_out;
    // Released before the checks, because the Fail functions throw and would otherwise leak zlib's
    // state.
    inflateEnd(&stream);
    // Either the stream came to its end or the output filled up first. Both leave a meaningful
    // size to compare; any other status means the input itself is bad.
    if (status == Z_STREAM_END || (status == Z_BUF_ERROR && stream.avail_out == 0)) {
        if (produced != bytes) FailTileCount(place, std::string(what) + " decodes to", produced > bytes);
        return out;
    }
    FailLayer(place, std::string(what) + " is damaged or truncated");
}

std::vector<std::uint8_t> Unzstd(const std::vector<std::uint8_t>& packed, std::size_t bytes, const LayerPlace& place)
{
    constexpr const char* what = "the zstd-compressed data";
    std::vector<std::uint8_t> out(bytes + 1);
    ZSTD_DCtx* context = ZSTD_createDCtx();
    if (!context) FailLayer(place, "zstd cannot start");
    ZSTD_inBuffer input{packed.data(), packed.size(), 0};
    ZSTD_outBuffer output{out.data(), out.size(), 0};
    // zstd returns 0 once a frame is complete. Starting at 1 makes empty input, which never enters
    // the loop, count as truncated.
    std::size_t status = 1;
    while (input.pos < input.size && output.pos < output.size) {
        status = ZSTD_decompressStream(context, &output, &input);
        if (ZSTD_isError(status)) break;
    }
    // Freed before the checks for the same reason as in Inflate: they leave by an exception.
    ZSTD_freeDCtx(context);
    // An unfinished frame is truncated only if the output did not pass the expected size. With the
    // extra byte filled, the loop stopped for want of room, and the next line reports too many
    // tiles.
    if (ZSTD_isError(status) || (status != 0 && output.pos <= bytes)) FailLayer(place, std::string(what) + " is damaged or truncated");
    if (output.pos != bytes) FailTileCount(place, std::string(what) + " decodes to", output.pos > bytes);
    return out;
}

}  // namespace

// True only when the number takes up the whole text: "12x", " 12" and "+12" all fail. On "12x" out
// has already been set to 12, so it may be used only after true.
template <typename T>
bool ParseWhole(std::string_view text, T& out)
{
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

// The template's body is visible only in this file, so other files can link to it just for the
// types listed here; a new type needs its own line.
template bool ParseWhole<int>(std::string_view, int&);
template bool ParseWhole<std::uint32_t>(std::string_view, std::uint32_t&);

// strtod in the C locale (the tools never set another), since the libc++ of
// the browser build has no from_chars for doubles. What from_chars would
// refuse is refused first: leading blanks, a plus sign and hexadecimal.
bool ParseReal(std::string_view text, double& out)
{
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) || text.front() == '+' ||
        text.find_first_of("xX") != std::string_view::npos) {
        return false;
    }
    // strtod needs a terminating zero, which a string_view does not promise.
    const std::string whole(text);
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an older error would otherwise
    // refuse a good number.
    errno = 0;
    const double value = std::strtod(whole.c_str(), &end);
    // The end test catches trailing text, errno catches values such as 1e999, and isfinite catches
    // "inf" and "nan", which strtod accepts.
    if (errno != 0 || end != whole.c_str() + whole.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// Does not return: it ends in a throw, and callers rely on that, such as Inflate, whose last
// statement is this call.
void FailLayer(const LayerPlace& place, const std::string& message)
{
    throw CMapError(place.file, "layer \"" + place.layer + "\": " + message);
}

// what must end in its verb, to give "the CSV data holds more than the layer's 10 x 8 tiles".
// Callers come here only when the counts differ, as more has no value for equal.
void FailTileCount(const LayerPlace& place, const std::string& what, bool more)
{
    FailLayer(place, what + (more ? " more" : " fewer") + " than the layer's " + std::to_string(place.width) + " x " +
                         std::to_string(place.height) + " tiles");
}

std::vector<std::uint32_t> DecodeLayerData(std::string_view text, const LayerEncoding& encoding,
                                           const LayerPlace& place)
{
    // Widened before multiplying, so the product does not overflow an int. Width and height must
    // not be negative, as they would become huge counts here.
    const std::size_t count = std::size_t(place.width) * std::size_t(place.height);
    if (encoding.encoding == "csv") {
        if (!encoding.compression.empty()) FailLayer(place, "CSV data cannot be compressed");
        return DecodeCsv(text, count, place);
    }
    if (encoding.encoding != "base64") FailLayer(place, "encoding \"" + encoding.encoding + "\" is not one Tiled writes (csv, base64)");
    const std::vector<std::uint8_t> packed = DecodeBase64(text, place);
    const std::size_t bytes = count * kGidBytes;
    std::vector<std::uint8_t> raw;
    if (encoding.compression.empty()) {
        if (packed.size() != bytes) {
            FailTileCount(place, "the Base64 data decodes to", packed.size() > bytes);
        }
        raw = packed;
    } else if (encoding.compression == "zlib") {
        raw = Inflate(packed, kZlibWindowBits, bytes, "the zlib-compressed data", place);
    } else if (encoding.compression == "gzip") {
        raw = Inflate(packed, kGzipWindowBits, bytes, "the gzip-compressed data", place);
    } else if (encoding.compression == "zstd") {
        raw = Unzstd(packed, bytes, place);
    } else {
        FailLayer(place, "compression \"" + encoding.compression + "\" is not one Tiled writes (zlib, gzip, zstd)");
    }
    std::vector<std::uint32_t> gids(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* b = &raw[i * kGidBytes];
        // Putting the bytes together by hand gives the same gid on any host byte order: 05 00 00
        // 80 becomes 0x80000005. The cast before the shift keeps a high last byte out of the sign
        // bit of an int.
        gids[i] = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
    }
    return gids;
}
