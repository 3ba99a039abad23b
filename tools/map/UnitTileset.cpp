// Painting the unit tileset's picture: every type's facing frames blitted
// in a row onto a 32-bit surface, then written as a PNG.
#include "map/UnitTileset.h"

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "datagen/Image.h"
#include "map/MapError.h"
#include "map/TiledXml.h"
#include "world/UnitType.h"
#include "world/World.h"

namespace {

namespace fs = std::filesystem;

// Side of a square tile in pixels. The painting and the tileset's geometry both use it, so the
// tile grid falls exactly on the painted frames.
constexpr int kUnitPixels = 32;

// Lets unique_ptr free the canvas on every way out of the painting, an exception included.
struct SurfaceFree
{
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

/// The frames of every type, row = type; rows of types not loaded stay black.
CImage PaintUnitSheet(const CWorld& world)
{
    // With no types at all the sheet still gets one black row, so neither the surface nor the
    // picture has zero height.
    const int rows = std::max<int>(1, int(world.unitTypes.size()));
    // The masks put red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the shifts that
    // read the pixels back depend on this layout.
    const std::unique_ptr<SDL_Surface, SurfaceFree> canvas(SDL_CreateRGBSurface(
        SDL_SWSURFACE, kUnitTileColumns * kUnitPixels, rows * kUnitPixels, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0));
    if (!canvas) throw CMapError("SDL", "no surface for the unit tileset's picture");
    SDL_FillRect(canvas.get(), nullptr, 0);
    for (int type = 0; type < int(world.unitTypes.size()); ++type) {
        const CUnitType* unitType = world.unitTypes[std::size_t(type)];
        // Skipping leaves the row empty instead of closing the gap, so later types keep the row of
        // their index.
        if (!unitType || !unitType->palette.surface) continue;
        const CImagePalette& palette = unitType->palette;
        for (int facing = 0; facing < kUnitTileColumns && facing < palette.frameCount; ++facing) {
            SDL_Rect from = palette.frames[facing];
            // Type 3, facing 2 lands at x 64, y 96. SDL takes the size from the source rectangle
            // and ignores the one here.
            SDL_Rect to{Sint16(facing * kUnitPixels), Sint16(type * kUnitPixels), 0, 0};
            // Black is the sprites' transparent colour, on black.
            SDL_BlitSurface(palette.surface, &from, canvas.get(), &to);
        }
    }
    CImage image{canvas->w, canvas->h};
    SDL_LockSurface(canvas.get());
    for (int y = 0; y < canvas->h; ++y) {
        // The pitch counts bytes and may include padding, so rows are stepped by pitch / 4 pixels,
        // not by the width.
        const auto* row = static_cast<const Uint32*>(canvas->pixels) + std::size_t(y) * std::size_t(canvas->pitch / 4);
        for (int x = 0; x < canvas->w; ++x) {
            image.Set(x, y, Rgb{std::uint8_t(row[x] >> 16), std::uint8_t(row[x] >> 8), std::uint8_t(row[x])});
        }
    }
    SDL_UnlockSurface(canvas.get());
    return image;
}

}  // namespace

std::string UnitTilesetFileOf(const std::string& tmxFile)
{
    fs::path path(tmxFile);
    // Only the last extension goes: maps/a.tmx gives maps/a-units.tsx.
    return path.replace_filename(path.stem().string() + "-units.tsx").string();
}

void WriteUnitTileset(const CWorld& world, const std::string& tsxFile)
{
    const CImage image = PaintUnitSheet(world);
    const std::string pngFile = fs::path(tsxFile).replace_extension(".png").string();
    // The picture is saved first, so a failure here leaves no new tileset that names a missing
    // picture.
    if (!image.SavePng(pngFile)) throw CMapError(pngFile, "cannot be written");

    pugi::xml_document document;
    // The tile count comes from the picture's height: 3 types make 96 pixels, 3 rows and 24 tiles.
    pugi::xml_node tileset =
        StartTilesetXml(document, kUnitTilesetName,
                        TilesetGeometry{kUnitPixels, kUnitPixels, image.Height() / kUnitPixels * kUnitTileColumns,
                                        kUnitTileColumns});
    pugi::xml_node picture = tileset.append_child("image");
    // The bare file name is enough, as the picture lies in the tileset's own folder.
    picture.append_attribute("source") = fs::path(pngFile).filename().string().c_str();
    picture.append_attribute("trans") = "000000";
    picture.append_attribute("width") = image.Width();
    picture.append_attribute("height") = image.Height();
    for (int type = 0; type < int(world.unitTypes.size()); ++type) {
        const CUnitType* unitType = world.unitTypes[std::size_t(type)];
        // A missing type gets no tile entries, but its ids stay reserved.
        if (!unitType) continue;
        for (int facing = 0; facing < kUnitTileColumns; ++facing) {
            pugi::xml_node tile = tileset.append_child("tile");
            // Type 3, facing 2 is tile 26, the cell in row 3, column 2 of the picture.
            tile.append_attribute("id") = type * kUnitTileColumns + facing;
            // Tiled 1.8 gives a tile object the type of its tile.
            tile.append_attribute("type") = unitType->name;
        }
    }
    SaveTiledXml(document, tsxFile);
}
