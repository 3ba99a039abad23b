// The window base class: drawing, mouse routing, lookup by name, loading.
#include "ui/Window.h"

#include <cstring>

#include "defs/BoundedText.h"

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

CWindow* CWindow::FindByName(const char* wanted)
{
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
