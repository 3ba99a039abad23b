// A 640x480x16 screen on SDL's dummy video driver for tests that draw.
#pragma once

#include <SDL.h>

#include <string>

#include <gtest/gtest.h>

/// Starts SDL with the dummy driver and sets the game's video mode once per
/// test program; every test gets the same screen surface, cleared to black.
class ScreenTest : public ::testing::Test
{
protected:
    void SetUp() override;

    /// The pixel at (x, y) of surface as red, green, blue in 8 bits each.
    static Uint32 PixelRgb(SDL_Surface* surface, int x, int y);
    /// Fills a rectangle of surface with a colour given as 0xRRGGBB.
    static void Fill(SDL_Surface* surface, int x, int y, int w, int h, Uint32 rgb);
    /// A new 24-bit surface of the given size, filled with 0xRRGGBB.
    static SDL_Surface* MakeSurface(int w, int h, Uint32 rgb);
    /// Saves surface as a BMP file at path (and frees nothing).
    static void SaveBmp(SDL_Surface* surface, const std::string& path);

    SDL_Surface* screen = nullptr;
};

/// Makes a fresh empty folder for one test and removes it afterwards.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path; }
    /// The full path of name inside the folder.
    std::string File(const std::string& name) const { return path + "/" + name; }
    /// Writes text to name inside the folder and returns its full path.
    std::string Write(const std::string& name, const std::string& text) const;

private:
    std::string path;
};
