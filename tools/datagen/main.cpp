// datagen: makes every bitmap of the game's default data from code, the same
// bytes on every run.
//   datagen OUTDIR        writes the bitmaps into OUTDIR
//   datagen --map FILE [NAME]   writes the map file of drawing NAME (by
//                               default the default map, data/map.gem)
//   datagen --icon FILE   writes the desktop icon as a PNG
//   datagen --sounds OUTDIR     writes every sound effect as a WAV file
// Text is drawn with the PSF1 console font the build names in
// DATAGEN_CONSOLE_FONT (fonts-spleen's 8 x 16 one).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "ConsoleFont.h"
#include "Icon.h"
#include "MapDesign.h"
#include "Sounds.h"
#include "Sprites.h"
#include "Terrain.h"
#include "Widgets.h"
#include "map/MapError.h"

namespace {

constexpr Rgb kGlyphColour = {240, 240, 232};

// Every button of data/windows.dat: its picture, its label and its size.
struct ButtonPicture
{
    const char* file;
    const char* label;
    int w;
    int h;
};

constexpr ButtonPicture kButtons[] = {
    {"btnmove.bmp", "Move", 72, 32},         {"btnattack.bmp", "Attack", 72, 32},
    {"btnstop.bmp", "Stop", 72, 32},         {"btnnewtank.bmp", "New tank", 72, 32},
    {"btnnewboat.bmp", "New boat", 72, 32},  {"btnshowmenu.bmp", "Menu", 72, 32},
    {"btncancel.bmp", "Cancel", 88, 32},     {"btnexit.bmp", "Exit", 88, 32},
};

bool Save(const CImage& image, const std::string& folder, const char* file)
{
    const std::string path = folder + "/" + file;
    if (image.SaveBmp(path)) return true;
    std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
    return false;
}

int WriteMap(const char* path, const char* name)
{
    const MapDrawing* drawing = FindMapDrawing(name);
    if (!drawing) {
        std::fprintf(stderr, "datagen: there is no map drawing \"%s\"\n", name);
        return 2;
    }
    const std::optional<GameMap> map = MakeGameMap(*drawing);
    if (!map) {
        std::fprintf(stderr, "datagen: the map drawing \"%s\" is broken\n", name);
        return 1;
    }
    try {
        WriteGameMap(*map, path);
    } catch (const CMapError& error) {
        std::fprintf(stderr, "datagen: %s: %s\n", error.file.c_str(), error.what());
        return 1;
    }
    return 0;
}

int WriteIcon(const char* path)
{
    if (PaintIcon().SavePng(path)) return 0;
    std::fprintf(stderr, "datagen: cannot write %s\n", path);
    return 1;
}

int WriteSounds(const std::string& folder)
{
    for (const char* file : SoundFileNames()) {
        const std::vector<std::uint8_t> bytes = WavBytes(MakeSound(file).samples);
        const std::string path = folder + "/" + file;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

int WriteBitmaps(const std::string& folder)
{
    CConsoleFont font;
    if (!font.Load(DATAGEN_CONSOLE_FONT)) {
        std::fprintf(stderr, "datagen: %s\n", font.Error().c_str());
        return 1;
    }
    const CImage tiles = PaintTileSheet();
    bool ok = Save(tiles, folder, "palette.bmp") && Save(ShrinkTileSheet(tiles), folder, "minipalette.bmp") &&
              Save(font.FontSheet(kGlyphColour), folder, "font.bmp") &&
              Save(PaintFacings(kTankLook), folder, "tank.bmp") &&
              Save(PaintFacings(kBoatLook), folder, "boat.bmp") &&
              Save(PaintInfoPicture(kTankLook), folder, "tankinfo.bmp") &&
              Save(PaintInfoPicture(kBoatLook), folder, "boatinfo.bmp") &&
              Save(PaintEmptyInfoPicture(font), folder, "unitinfo.bmp") &&
              Save(PaintUnitMarker(), folder, "unitmarker.bmp") &&
              Save(PaintStatusPanel(font), folder, "statuspanel.bmp") &&
              Save(PaintMenu(font), folder, "menu.bmp") && Save(PaintPlayfield(), folder, "playfield.bmp");
    for (const ButtonPicture& button : kButtons)
        ok = ok && Save(PaintButton(font, button.label, button.w, button.h), folder, button.file);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--map") == 0)
        return WriteMap(argv[2], argc == 4 ? argv[3] : MapDrawings().front().name);
    if (argc == 3 && std::strcmp(argv[1], "--icon") == 0) return WriteIcon(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--sounds") == 0) return WriteSounds(argv[2]);
    if (argc == 2) return WriteBitmaps(argv[1]);
    std::fprintf(stderr, "usage: datagen OUTDIR | datagen --map FILE [NAME] | datagen --icon FILE | datagen --sounds OUTDIR\n");
    return 2;
}
