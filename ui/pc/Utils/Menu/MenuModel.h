#pragma once

#include "ui/pc/Utils/MenuBar/WindowContext.h"

#include <QAbstractListModel>
#include <QList>

class QMenu;
class QTimer;

namespace Utils {

class AggregationVoter;

namespace Menu {

class MenuItem;

// The entries of one menu as a list model with the single role "menuItem". Besides holding them
// the model summarises them into its voter (a sub-menu without a visible, enabled entry greys or
// hides the entry that opens it), hides separators that would stand at an edge of what is visible
// or next to another one (5 ms after the last change), and re-emits the trigger of every entry,
// also of sub-menus connected to it.
class MenuModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { MenuItemRole = Qt::UserRole + 1 };

    // What the entries hold; separators and labels are not counted as entries.
    struct ItemsState {
        bool isEmpty = true;
        bool hasEnabledItem = false;
        bool hasVisibleItem = false;
        bool hasSeparatorOrLabel = false;
    };

    MenuModel(QObject* parent, MenuBar::WindowContext::Value windowContext = MenuBar::WindowContext::EAllContexts);
    ~MenuModel() override;

    // A model tree that follows a native menu: one item per action, each triggering its action.
    // Null for a null menu.
    static MenuModel* createModelFromQMenu(const QMenu* menu, QObject* parent);

    MenuBar::WindowContext::Value windowContext() const { return m_WindowContext; }
    int count() const { return m_Items.size(); }
    Q_INVOKABLE Utils::Menu::MenuItem* getItemAt(int index) const;

    // A new item of this model's window context, owned by the model, not inserted.
    MenuItem* createMenuItem(const QString& text);
    // Inserts at the row (appended when the row is negative or past the end); the model deletes
    // the item later only when it is the item's parent. Null for a null item.
    MenuItem* addMenuItem(MenuItem* item, int row = -1);
    MenuItem* addSeparator();
    void removeMenuItem(int index);
    void clear();
    void moveItem(int fromIndex, int toIndex);
    int indexOf(MenuItem* item) const { return m_Items.indexOf(item); }
    // With stopAtFirstPlainItem the pass ends at the first entry: a cheap emptiness test.
    ItemsState getItemsState(bool stopAtFirstPlainItem) const;
    // Triggers of the other model's entries are re-emitted by this one.
    void connectMenuModel(MenuModel* model);
    AggregationVoter* getVoter() const { return m_Voter; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged(int count);
    void triggered(Utils::Menu::MenuItem* item);

private slots:
    void onMenuItemDestroyed();
    void onMenuItemTypeChanged();
    void onMenuItemTriggered(bool checked);
    void onMenuMenuItemTriggered(Utils::Menu::MenuItem* item);
    void onCheckItems(bool);
    void onItemVisibleChanged(bool visible);
    void updateSeparatorVisibility();

private:
    void removeRow(int row, bool disconnecting);
    void release(MenuItem* item, bool disconnecting);

    MenuBar::WindowContext::Value m_WindowContext;
    QList<MenuItem*> m_Items;
    AggregationVoter* m_Voter = nullptr;
    QTimer* m_DelayedSeparatorUpdateTimer = nullptr;
};

} // namespace Menu
} // namespace Utils

#include "ui/pc/Utils/Menu/MenuItem.h"
