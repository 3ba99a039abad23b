// SDL 1.2 behaviour on top of emscripten's SDL, for the browser build.
//
// What emscripten's SDL does by itself and is left alone: SDL_WarpMouse
// does nothing because a page cannot move the pointer; SDL_Delay sleeps
// through ASYNCIFY, handing the browser its turn. SDL_MUSTLOCK is always
// true here, so the game never copies rows into a surface's memory itself
// and every frame is drawn by SDL_UpperBlit, which WebScreen.cpp does.
#include "WebSdl.h"

#include "WebScreen.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

WebEventFilter g_eventFilter = nullptr;
std::vector<Uint32> g_ignoredTypes;

bool IsIgnored(Uint32 type)
{
    return std::find(g_ignoredTypes.begin(), g_ignoredTypes.end(), type) != g_ignoredTypes.end();
}

/// An SDL 1.2 activation event.
SDL_Event ActiveEvent(Uint8 gain, Uint8 state)
{
    SDL_Event active{};
    active.active.type = SDL_ACTIVEEVENT;
    active.active.gain = gain;
    active.active.state = state;
    return active;
}

/// Turns the event into what SDL 1.2 would have queued; false for an event
/// 1.2 has no type for. Emscripten adds finger events to every mouse press
/// and release, wheel and text events besides; 1.2 reports the wheel as
/// buttons 4 and 5, which emscripten sends as well. Focus and page
/// visibility arrive as SDL 2 window events: 1.2 calls them input focus
/// and (de)iconification.
bool ToClassicEvent(SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_QUIT:
    case SDL_VIDEORESIZE: return true;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: event = ActiveEvent(1, SDL_APPINPUTFOCUS); return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: event = ActiveEvent(0, SDL_APPINPUTFOCUS); return true;
        case SDL_WINDOWEVENT_SHOWN: event = ActiveEvent(1, SDL_APPACTIVE); return true;
        case SDL_WINDOWEVENT_HIDDEN: event = ActiveEvent(0, SDL_APPACTIVE); return true;
        default: return false;
        }
    default: return false;
    }
}

/// A stream on a file of the packed data, as SDL 1.2's SDL_RWFromFile
/// gives one: emscripten's can only be handed to its own image loader.
struct FileStream
{
    SDL_RWops ops;     ///< what the game holds; first, so the two share an address
    FILE* file;        ///< the open file
    std::string name;  ///< the name it was opened by, for the image loader
};

FileStream& Opened(SDL_RWops* stream)
{
    return *static_cast<FileStream*>(stream->hidden.unknown.data1);
}

long SeekFile(SDL_RWops* stream, long offset, int whence)
{
    FILE* file = Opened(stream).file;
    return std::fseek(file, offset, whence) == 0 ? std::ftell(file) : -1;
}

size_t ReadFile(SDL_RWops* stream, void* buffer, size_t size, size_t count)
{
    return std::fread(buffer, size, count, Opened(stream).file);
}

size_t WriteFile(SDL_RWops* stream, const void* buffer, size_t size, size_t count)
{
    return std::fwrite(buffer, size, count, Opened(stream).file);
}

int CloseFile(SDL_RWops* stream)
{
    FileStream* opened = &Opened(stream);
    const int result = std::fclose(opened->file);
    delete opened;
    return result == 0 ? 0 : -1;
}

}  // namespace

SDL_Surface* WebDisplayFormat(SDL_Surface* surface)
{
    // Every surface of emscripten's SDL is a 32-bit canvas whatever depth
    // was asked for, the screen included, so the display format is a copy.
    return surface ? SDL_ConvertSurface(surface, surface->format, 0) : nullptr;
}

SDL_Surface* WebCreateRGBSurfaceFrom(void*, int, int, int, int, Uint32, Uint32, Uint32, Uint32)
{
    // A surface here keeps its pixels in its canvas and blits from there,
    // so it cannot draw from the caller's memory as SDL 1.2's does; the
    // pixels that emscripten's version copies once are read at the wrong
    // pitch. Failing, as SDL may, leaves the caller with the surface it had.
    return nullptr;
}

Uint8 WebEventState(Uint32 type, int state)
{
    const Uint8 previous = IsIgnored(type) ? SDL_IGNORE : SDL_ENABLE;
    if (state == SDL_IGNORE && previous == SDL_ENABLE) g_ignoredTypes.push_back(type);
    if (state == SDL_ENABLE) std::erase(g_ignoredTypes, type);
    return previous;
}

void WebSetEventFilter(WebEventFilter filter)
{
    g_eventFilter = filter;
}

int WebPollEvent(SDL_Event* event)
{
    // SDL 1.2 filters and drops events as they enter its queue; here they
    // are dropped as they leave it, which keeps their order and outcome.
    SDL_Event next;
    while (SDL_PollEvent(&next)) {
        if (!ToClassicEvent(next) || IsIgnored(next.type)) continue;
        if (g_eventFilter && !g_eventFilter(&next)) continue;
        *event = next;
        return 1;
    }
    return 0;
}

int WebSetColorKey(SDL_Surface* surface, Uint32 flag, Uint32 key)
{
    // The key is baked into the alpha of the pixels, so it cannot be taken
    // back; the game never does.
    if (!surface || !(flag & SDL_SRCCOLORKEY)) return -1;
    const SDL_PixelFormat& format = *surface->format;
    if (format.BytesPerPixel != 4 || SDL_LockSurface(surface) < 0) return -1;
    // SDL_MapRGB sets the alpha bits of the key; only the colour counts.
    const Uint32 colour = format.Rmask | format.Gmask | format.Bmask;
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if (((row[x] ^ key) & colour) == 0) row[x] &= ~format.Amask;
        }
    }
    // Unlocking puts the pixels back into the surface's canvas, whose
    // blits then leave the transparent pixels out; the screen's blits read
    // the changed pixels afresh.
    SDL_UnlockSurface(surface);
    WebForgetPixels(surface);
    return 0;
}

SDL_RWops* WebRWFromFile(const char* file, const char* mode)
{
    FILE* stream = file && mode ? std::fopen(file, mode) : nullptr;
    if (!stream) return nullptr;
    auto* opened = new FileStream{{}, stream, file};
    opened->ops.seek = SeekFile;
    opened->ops.read = ReadFile;
    opened->ops.write = WriteFile;
    opened->ops.close = CloseFile;
    opened->ops.hidden.unknown.data1 = opened;
    return &opened->ops;
}

SDL_Surface* WebLoadBMP_RW(SDL_RWops* stream, int freeStream)
{
    if (!stream) return nullptr;
    // The bitmap was decoded by the browser when the data loaded; emscripten
    // finds it by the file's name, through a stream of its own. Its streams
    // are numbered by their place in a table, so once the table has emptied
    // the next is number 0, a null pointer: the second try gets number 1 and
    // leaves stream 0 open for good, so the table never empties again.
    const char* name = Opened(stream).name.c_str();
    SDL_RWops* byName = SDL_RWFromFile(name, "rb");
    if (!byName) byName = SDL_RWFromFile(name, "rb");
    SDL_Surface* loaded = SDL_LoadBMP_RW(byName, 1);
    if (freeStream) SDL_RWclose(stream);
    return loaded;
}

void WebQuit()
{
    SDL_Quit();
    EM_ASM({
        if (Module['onSdlQuit']) Module['onSdlQuit']();
    });
}
