#pragma once

#include "ui/pc/Utils/KeyboardShortcuts.h"
#include "ui/pc/Utils/MenuBar/Context.h"
#include "ui/pc/Utils/MenuBar/ItemType.h"
#include "ui/pc/Utils/MenuBar/WindowContext.h"

#include <QList>

namespace Ulm {
namespace Configuration {
class Config;
}
} // namespace Ulm

namespace Utils {

// The item tree of a menu bar, or of a sub-layout that a handler fills: what kind of entry goes
// where, with which id, shortcut and in which windows. Built in code from fixed tables (createLayout,
// createSubItems); a layout is a value and is not changed once built.
class MenuBarLayout {
public:
    // One entry of the tree. Menus carry their children; every other entry has none.
    class Item {
    public:
        // The id of every separator.
        static constexpr int kSeparatorId = static_cast<int>(0x80000000u);

        Item(MenuBar::WindowContext::Value windowContext, MenuBar::ItemType::Value type, int id,
             KeyboardShortcuts::Shortcut shortcut = KeyboardShortcuts::sNone,
             MenuBar::WindowContext::Value visibilityContext = MenuBar::WindowContext::EAllContexts,
             MenuBar::Context::Value context = MenuBar::Context::EInvalid)
            : m_Type(type)
            , m_Id(id)
            , m_Shortcut(shortcut)
            , m_WindowContext(windowContext)
            , m_VisibilityContext(visibilityContext)
            , m_Context(context)
        {
        }

        MenuBar::ItemType::Value getType() const { return m_Type; }
        int getId() const { return m_Id; }
        const QList<Item>& getSubItems() const { return m_SubItems; }
        KeyboardShortcuts::Shortcut getShortcut() const { return m_Shortcut; }
        MenuBar::WindowContext::Value getWindowContext() const { return m_WindowContext; }
        MenuBar::WindowContext::Value getVisibilityContext() const { return m_VisibilityContext; }
        MenuBar::Context::Value getContext() const { return m_Context; }

        void appendSubItem(const Item& item) { m_SubItems.append(item); }

    private:
        friend class MenuBarLayoutFilter;

        MenuBar::ItemType::Value m_Type;
        int m_Id;
        QList<Item> m_SubItems;
        KeyboardShortcuts::Shortcut m_Shortcut;
        MenuBar::WindowContext::Value m_WindowContext;
        MenuBar::WindowContext::Value m_VisibilityContext;
        MenuBar::Context::Value m_Context;
    };

    explicit MenuBarLayout(MenuBar::WindowContext::Value windowContext) : m_WindowContext(windowContext) {}

    MenuBar::WindowContext::Value windowContext() const { return m_WindowContext; }
    MenuBar::WindowContext::Value getWindowContext() const { return m_WindowContext; }

    // The layout context of the layout's window: EMainWindow to ECVLoginWindow; EInvalid (logged)
    // for any other window context.
    MenuBar::Context::Value getContext() const;
    // Appends the top-level items of the context; a context without a table appends nothing.
    void createLayout(MenuBar::Context::Value context);
    // The menu item with the children of its menu appended (for that context). A parent that is no
    // menu, or a menu without table content, comes back unchanged.
    Item createSubItems(Item parent, MenuBar::Context::Value context) const;
    // The items of that type and id in the whole tree; a match is not descended into.
    int countItems(MenuBar::ItemType::Value type, int id) const;
    // The entries a handler binds, depth first: actions of every kind and the menus without
    // children (filled by a handler); menus with children are descended into, not listed.
    QList<Item> getActionItems() const;
    const QList<Item>& getSubItems() const { return m_Items; }
    // Appends a top-level item built in code (a layout of a test or of a tool that is no table).
    void appendItem(const Item& item) { m_Items.append(item); }

private:
    friend class MenuBarLayoutFilter;

    MenuBar::WindowContext::Value m_WindowContext;
    QList<Item> m_Items;
};

// Removes the entries that the service configuration switches off. It exists only while it
// filters: its constructor does the work. Without a configuration the layout stays as built.
class MenuBarLayoutFilter {
public:
    MenuBarLayoutFilter(const Ulm::Configuration::Config* config, MenuBarLayout& layout);

    // Whether an entry stays.
    bool isEnabled(const MenuBarLayout::Item& item) const;
    // Walks the list in order: an entry that goes takes everything below it; a kept menu has its
    // children filtered the same way.
    void filter(QList<MenuBarLayout::Item>& items) const;

private:
    bool value(int key) const;
    QString text(int key) const;

    const Ulm::Configuration::Config* m_Config;
    MenuBarLayout& m_Layout;
};

} // namespace Utils
