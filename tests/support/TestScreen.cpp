/*
 * Gives tests one shared SDL screen, a few pixel helpers and a throwaway folder on disk. SetUp
 * opens the display only when none is open and then blacks it out, so no test sees what an earlier
 * one drew. A surface from MakeSurface belongs to the caller, who has to free it, while TempDir
 * deletes its folder and all that was written there.
 */
#include "support/TestScreen.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

void ScreenTest::SetUp()
{
    if (!SDL_GetVideoSurface()) {
        // The last argument 0 keeps a driver already named in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER), 0) << SDL_GetError();
        ASSERT_NE(SDL_SetVideoMode(640, 480, 16, 0), nullptr) << SDL_GetError();
    }
    screen = SDL_GetVideoSurface();
    SDL_FillRect(screen, nullptr, 0);
}

Uint32 ScreenTest::PixelRgb(SDL_Surface* surface, int x, int y)
{
    SDL_LockSurface(surface);
    const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    Uint32 value = 0;
    switch (surface->format->BytesPerPixel) {
    case 1: value = row[x]; break;
    case 2: value = reinterpret_cast<const Uint16*>(row)[x]; break;
    // No integer type is three bytes wide, so the value is put together lowest byte first: bytes
    // 11 22 33 (hex) give 0x332211.
    case 3: value = Uint32(row[x * 3]) | Uint32(row[x * 3 + 1]) << 8 | Uint32(row[x * 3 + 2]) << 16; break;
    default: value = reinterpret_cast<const Uint32*>(row)[x]; break;
    }
    SDL_UnlockSurface(surface);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return Uint32(r) << 16 | Uint32(g) << 8 | b;
}

void ScreenTest::Fill(SDL_Surface* surface, int x, int y, int w, int h, Uint32 rgb)
{
    SDL_Rect rect{Sint16(x), Sint16(y), Uint16(w), Uint16(h)};
    SDL_FillRect(surface, &rect, SDL_MapRGB(surface->format, Uint8(rgb >> 16), Uint8(rgb >> 8), Uint8(rgb)));
}

SDL_Surface* ScreenTest::MakeSurface(int w, int h, Uint32 rgb)
{
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    Fill(surface, 0, 0, w, h, rgb);
    return surface;
}

void ScreenTest::SaveBmp(SDL_Surface* surface, const std::string& path)
{
    ASSERT_EQ(SDL_SaveBMP(surface, path.c_str()), 0) << SDL_GetError();
}

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "dunmarch-test-XXXXXX").string();
    // mkdtemp writes the final name over the X's, hence the writable buffer. If it fails, path
    // stays empty and the destructor deletes nothing.
    if (char* made = mkdtemp(pattern.data())) path = made;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

std::string TempDir::Write(const std::string& name, const std::string& text) const
{
    const std::string full = File(name);
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    std::ofstream(full, std::ios::binary) << text;
    return full;
}
