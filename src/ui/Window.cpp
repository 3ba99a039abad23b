// The window base class: drawing, mouse routing, lookup by name, loading.
#include "ui/Window.h"

#include <cstdint>
#include <cstring>
#include <fstream>

#include "defs/DataFiles.h"
#include "defs/BoundedText.h"
#include "defs/KeyedText.h"

namespace {

constexpr char kComment = '#';
constexpr std::size_t kPaletteNameSize = 1024;
constexpr int kBlankBitsPerPixel = 16;

/// The integer keys every window section needs, in the order they are read;
/// framecount follows them and decides between an image and a blank.
struct WindowKey
{
    const char* key;
    void (*store)(CWindow& window, std::int32_t value);
};

const WindowKey kWindowKeys[] = {
    {"x", [](CWindow& window, std::int32_t value) { window.x = Sint16(value); }},
    {"y", [](CWindow& window, std::int32_t value) { window.y = Sint16(value); }},
    {"w", [](CWindow& window, std::int32_t value) { window.w = Uint16(value); }},
    {"h", [](CWindow& window, std::int32_t value) { window.h = Uint16(value); }},
    {"visible", [](CWindow& window, std::int32_t value) { window.visible = value != 0; }},
};

/// Frees the old blank of a window that is loaded again.
void ReplaceBlank(SDL_Surface*& blank, SDL_Surface* surface)
{
    if (blank) SDL_FreeSurface(blank);
    blank = surface;
}

}  // namespace

CWindow::CWindow(SDL_Surface* target)
    : parent(nullptr),
      target(target),
      blank(nullptr),
      x(0),
      y(0),
      w(0),
      h(0),
      updateRect{0, 0, 0, 0},
      name{},
      visible(false)
{
}

CWindow::~CWindow()
{
    if (blank) SDL_FreeSurface(blank);
}

void CWindow::Draw()
{
    if (blank) return;
    appearance.Blit(target, GetAbsX(), GetAbsY(), false, false);
}

void CWindow::DrawTree()
{
    Draw();
    for (CWindow* child : children) {
        if (child->visible) child->DrawTree();
    }
}

void CWindow::OnMouse(int mx, int my, const SDL_MouseButtonEvent* event)
{
    // The left column and the top row do not count as inside.
    if (mx <= 0 || mx >= w || my <= 0 || my >= h) return;
    for (CWindow* child : children) {
        if (child->visible) child->OnMouse(mx - child->x, my - child->y, event);
    }
}

bool CWindow::Load(const char* fileName, const char* sectionName)
{
    if (!fileName) return false;
    NoteDataFile(fileName);
    std::ifstream reader(fileName);
    if (!reader.is_open()) return false;
    parent = nullptr;
    LoadSection(reader, sectionName);
    return true;
}

bool CWindow::LoadSection(std::istream& reader, const char* sectionName)
{
    CopyText(name, sectionName);
    // Each key is stored as soon as it is read: a load that stops at a
    // missing key keeps what came before it.
    for (const WindowKey& entry : kWindowKeys) {
        std::int32_t value = 0;
        if (!ReadSectionInt(reader, sectionName, entry.key, value)) return false;
        entry.store(*this, value);
    }
    std::int32_t frameCount = 0;
    if (!ReadSectionInt(reader, sectionName, "framecount", frameCount)) return false;

    if (frameCount != 0) {
        char palette[kPaletteNameSize] = "";
        if (!FindSection(reader, sectionName, true, kComment) ||
            !ReadQuoted(reader, "palette", palette, sizeof palette, false, kComment)) {
            return false;
        }
        // Without a quoted file name there is nothing to load; the old
        // appearance stays as it was.
        if (palette[0] == '\0') return false;
        // framecount - 1 wraps around in 32 bits instead of overflowing: the
        // lowest framecount gives the highest last frame, which no sheet holds.
        const int lastFrame = int(std::int64_t(frameCount) - 1);
        if (!appearance.Load(palette, 0, lastFrame, w, h, false)) return false;
        ReplaceBlank(blank, nullptr);
        return true;
    }
    // The blank is never drawn; its presence is what keeps the base drawing
    // from drawing. A zero size may give no surface, and then no blank.
    ReplaceBlank(blank, SDL_AllocSurface(SDL_SWSURFACE, w, h, kBlankBitsPerPixel, 0, 0, 0, 0));
    return true;
}

bool CWindow::ReadSectionInt(std::istream& reader, const char* sectionName, const char* key, std::int32_t& value)
{
    // The section is found from the top of the file, so that the keys of a
    // section may stand in any order. A missing section counts as a missing
    // key: reading on from wherever the stream stood would pick up keys that
    // belong to no window.
    return FindSection(reader, sectionName, true, kComment) && ReadInt(reader, key, value, false, kComment);
}

CWindow* CWindow::FindByName(const char* wanted)
{
    if (!wanted) return nullptr;
    if (std::strcmp(name, wanted) == 0) return this;
    for (CWindow* child : children) {
        if (CWindow* found = child->FindByName(wanted)) return found;
    }
    return nullptr;
}

int CWindow::GetAbsX() const
{
    return parent ? parent->GetAbsX() + int(x) : int(x);
}

int CWindow::GetAbsY() const
{
    return parent ? parent->GetAbsY() + int(y) : int(y);
}

void CWindow::AddChild(CWindow* child)
{
    child->parent = this;
    children.push_back(child);
}
