// Builds the game screen once at start-up: the window tree, the world, the
// maps, the font and the input state. The files it reads, its windows and
// its creation buttons are listed here, so that tools that check a data
// folder hold it to what the screen really needs.
#pragma once

#include <span>

struct SDL_Surface;
class CWindow;

/// The files the screen is built from, relative to the working directory.
inline constexpr const char* kWindowFile = "data/windows.dat";
inline constexpr const char* kWorldFile = "data/world.dat";
inline constexpr const char* kMapFile = "data/map.gem";
inline constexpr const char* kTileSheet = "data/palette.bmp";
inline constexpr const char* kMiniTileSheet = "data/minipalette.bmp";
inline constexpr const char* kFontFile = "data/font.bmp";

/// Both tile sheets hold the same 1638 tiles, frames kFirstTile to
/// kLastTile: 13 terrain rows of 126 tiles, the plain ones and the
/// transitions to the terrains they meet.
inline constexpr int kFirstTile = 0;
inline constexpr int kLastTile = 1637;
inline constexpr int kTilePixels = 32;      ///< tile size of the playfield's sheet
inline constexpr int kMiniTilePixels = 4;   ///< tile size of the minimap's sheet

/// One window of the game screen: its name (also its section in the window
/// file), its parent's name (null for the root) and how it is made.
struct ScreenWindow
{
    const char* name;                        ///< window and section name
    const char* parent;                      ///< parent's name; null: the root
    CWindow* (*create)(SDL_Surface* target); ///< makes the window
};

/// The windows of the game screen in building order, which is also the
/// drawing order and the order in which clicks are handed down.
std::span<const ScreenWindow> ScreenWindows();
/// The names of those windows, in the same order.
std::span<const char* const> ScreenWindowNames();

/// A creation button: the unit type it makes and the tile it puts it on.
struct SpawnPoint
{
    const char* button;  ///< the button's window name
    int typeIndex;       ///< the unit type made (its typeid)
    int tileX;           ///< map column of the new unit
    int tileY;           ///< map row of the new unit
};

inline constexpr SpawnPoint kTankSpawn{"btnnewtank", 0, 5, 5};
inline constexpr SpawnPoint kBoatSpawn{"btnnewboat", 1, 7, 7};
inline constexpr SpawnPoint kSpawnPoints[] = {kTankSpawn, kBoatSpawn};

/// Builds everything the main loop needs and stores it in the globals.
void BuildScreen();
