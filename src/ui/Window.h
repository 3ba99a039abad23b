// The base of every screen element: a node of the window tree, loaded from
// its section of the window definition file.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <istream>
#include <vector>

#include "gfx/ImagePalette.h"

class CWindow
{
public:
    explicit CWindow(SDL_Surface* target);
    virtual ~CWindow();
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    /// Draws the window itself.
    virtual void Draw();
    /// Draws the window, then its visible descendants in child order.
    virtual void DrawTree();
    /// A mouse button event at (x, y) relative to this window's corner.
    virtual void OnMouse(int x, int y, const SDL_MouseButtonEvent* event);
    /// Loads this window's keys from the section sectionName of fileName.
    virtual bool Load(const char* fileName, const char* sectionName);

    /// Reads the window keys of one section from an open reader.
    bool LoadSection(std::istream& reader, const char* sectionName);
    /// Finds the section from the top of the reader, then one integer key
    /// within it; false when either is missing.
    static bool ReadSectionInt(std::istream& reader, const char* sectionName, const char* key,
                               std::int32_t& value);
    /// Depth-first search, parent before children; hidden windows included.
    CWindow* FindByName(const char* name);
    /// Absolute screen position.
    int GetAbsX() const;
    int GetAbsY() const;
    /// Appends child to this window's children and makes this its parent.
    void AddChild(CWindow* child);

    std::vector<CWindow*> children;  ///< drawing and click order
    CWindow* parent;                 ///< null for the root
    CImagePalette appearance;        ///< the window's frames
    SDL_Surface* target;             ///< the surface drawn into
    SDL_Surface* blank;              ///< set for a window without frames: draws nothing
    Sint16 x;                        ///< left edge, relative to the parent
    Sint16 y;                        ///< top edge, relative to the parent
    Uint16 w;                        ///< width, pixels
    Uint16 h;                        ///< height, pixels
    SDL_Rect updateRect;             ///< root only: the full-screen update rectangle
    char name[64];                   ///< the window's section name
    bool visible;                    ///< hidden windows are not drawn nor clicked
};
