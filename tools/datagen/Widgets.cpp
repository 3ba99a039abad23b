// Bevelled metal panels and buttons labelled with the console font.
#include "Widgets.h"

#include "Noise.h"

namespace {

// The colours of the interface.
constexpr Rgb kPanelFace = {52, 60, 70};
constexpr Rgb kPanelLight = {112, 124, 138};
constexpr Rgb kPanelDark = {22, 26, 32};
constexpr Rgb kScreenDark = {12, 16, 22};
constexpr Rgb kButtonFace = {82, 94, 108};
constexpr Rgb kButtonPressedFace = {62, 72, 84};
constexpr Rgb kButtonLight = {150, 164, 178};
constexpr Rgb kButtonDark = {30, 34, 42};
constexpr Rgb kLabel = {236, 232, 214};
constexpr Rgb kLabelPressed = {255, 216, 112};
constexpr Rgb kHeading = {150, 176, 186};
constexpr Rgb kTitle = {236, 196, 60};

constexpr int kBevel = 2;

// The status panel's layout (see data/windows.dat): the minimap fills its
// top, the unit info panel sits below it, and two columns of buttons.
constexpr int kPanelWidth = 160;
constexpr int kPanelHeight = 480;
constexpr int kMinimapSize = 160;
constexpr int kInfoX = 16;
constexpr int kInfoY = 168;
constexpr int kInfoSize = 128;
/// The second text line of the info panel runs a little below its picture.
constexpr int kInfoTextOverrun = 4;
constexpr int kColumnLeft = 6;
constexpr int kColumnRight = 82;
constexpr int kColumnWidth = 72;
constexpr int kHeadingY = 304;
constexpr int kFirstButtonY = 324;
constexpr int kLastButtonBottom = 432;

constexpr int kMenuWidth = 240;
constexpr int kMenuHeight = 120;
constexpr int kPlayfieldSize = 480;

/// Brushed metal: the face colour with faint tile-periodic streaks.
void Metal(CImage& image, int x0, int y0, int w, int h, Rgb face)
{
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const float grain = TileNoise(float(x) * 0.25f, float(y) * 4.0f, 8, 7) - 0.5f;
            image.Set(x, y, Shade(face, 1.0f + grain * 0.12f));
        }
}

void Rivet(CImage& image, int x, int y)
{
    image.Set(x, y, kPanelLight);
    image.Set(x + 1, y, kPanelFace);
    image.Set(x, y + 1, kPanelFace);
    image.Set(x + 1, y + 1, kPanelDark);
}

/// A sunken dark well with its bevel around (x, y, w, h).
void Well(CImage& image, int x, int y, int w, int h)
{
    image.FillRect(x, y, w, h, kScreenDark);
    image.Bevel(x - kBevel, y - kBevel, w + 2 * kBevel, h + 2 * kBevel, kBevel, kPanelLight, kPanelDark, true);
}

}  // namespace

CImage PaintButton(const CConsoleFont& font, const std::string& label, int w, int h)
{
    CImage button(2 * w, h);
    Metal(button, 0, 0, w, h, kButtonFace);
    button.Bevel(0, 0, w, h, kBevel, kButtonLight, kButtonDark, false);
    font.DrawCentred(button, 0, 0, w, h, label, kLabel);
    // Pressed: sunk in, darker, the label a pixel down and right.
    Metal(button, w, 0, w, h, kButtonPressedFace);
    button.Bevel(w, 0, w, h, kBevel, kButtonLight, kButtonDark, true);
    font.DrawCentred(button, w + 1, 1, w, h, label, kLabelPressed);
    return button;
}

CImage PaintStatusPanel(const CConsoleFont& font)
{
    CImage panel(kPanelWidth, kPanelHeight);
    Metal(panel, 0, 0, kPanelWidth, kPanelHeight, kPanelFace);
    panel.Bevel(0, kMinimapSize, kPanelWidth, kPanelHeight - kMinimapSize, kBevel, kPanelLight, kPanelDark,
                false);
    Well(panel, kInfoX, kInfoY, kInfoSize, kInfoSize + kInfoTextOverrun);
    font.DrawCentred(panel, kColumnLeft, kHeadingY, kColumnWidth, font.Height(), "Orders", kHeading);
    font.DrawCentred(panel, kColumnRight, kHeadingY, kColumnWidth, font.Height(), "Forces", kHeading);
    // Dark slots where the order buttons appear while a unit is selected.
    const int slots = kLastButtonBottom - kFirstButtonY;
    Well(panel, kColumnLeft, kFirstButtonY, kColumnWidth, slots);
    const int titleY = kLastButtonBottom + (kPanelHeight - kLastButtonBottom - font.Height()) / 2;
    font.DrawCentred(panel, 0, titleY, kPanelWidth, font.Height(), "DUNMARCH", kTitle);
    Rivet(panel, 5, kMinimapSize + 5);
    Rivet(panel, kPanelWidth - 7, kMinimapSize + 5);
    Rivet(panel, 5, kPanelHeight - 7);
    Rivet(panel, kPanelWidth - 7, kPanelHeight - 7);
    return panel;
}

CImage PaintMenu(const CConsoleFont& font)
{
    CImage menu(kMenuWidth, kMenuHeight);
    Metal(menu, 0, 0, kMenuWidth, kMenuHeight, kPanelFace);
    menu.Bevel(0, 0, kMenuWidth, kMenuHeight, kBevel, kPanelLight, kPanelDark, false);
    menu.Bevel(4, 4, kMenuWidth - 8, kMenuHeight - 8, 1, kPanelDark, kPanelLight, false);
    font.DrawCentred(menu, 0, 12, kMenuWidth, font.Height(), "DUNMARCH", kTitle);
    font.DrawCentred(menu, 0, 38, kMenuWidth, font.Height(), "Leave the battle?", kLabel);
    Rivet(menu, 8, 8);
    Rivet(menu, kMenuWidth - 10, 8);
    Rivet(menu, 8, kMenuHeight - 10);
    Rivet(menu, kMenuWidth - 10, kMenuHeight - 10);
    return menu;
}

CImage PaintPlayfield()
{
    CImage playfield(kPlayfieldSize, kPlayfieldSize, kScreenDark);
    for (int i = 0; i < kPlayfieldSize; i += kTilePixels) {
        playfield.FillRect(i, 0, 1, kPlayfieldSize, kPanelDark);
        playfield.FillRect(0, i, kPlayfieldSize, 1, kPanelDark);
    }
    return playfield;
}
