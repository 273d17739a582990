#pragma once

#include "ui/pc/Utils/MenuBar/WindowContext.h"

namespace Utils {

// The item tree of a window's menu bar. Only its window context exists yet; the items come with
// the menu bar itself.
class MenuBarLayout {
public:
    explicit MenuBarLayout(MenuBar::WindowContext::Value context) : m_Context(context) {}
    MenuBar::WindowContext::Value windowContext() const { return m_Context; }

private:
    MenuBar::WindowContext::Value m_Context;
};

} // namespace Utils
