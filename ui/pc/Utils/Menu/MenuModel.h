#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>

class QMenu;

namespace Utils {
namespace Menu {

class MenuItem;

// The entries of one menu, as a list model with the single role "menuItem".
class MenuModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { MenuItemRole = Qt::UserRole + 1 };

    // What getItemsState finds among the entries.
    struct ItemsState {
        bool noPlainItem = true;        // every entry is a separator or a label
        bool someVisibleAndEnabled = false;
        bool someVisible = false;
        bool someSeparatorOrLabel = false;
    };

    MenuModel(QObject* parent, qint64 windowContext = -1);

    // Adds the item at the row (appended at -1); the model does not take ownership.
    MenuItem* addMenuItem(MenuItem* item, int row = -1);
    void removeMenuItem(int row);
    void clear();
    int count() const { return m_Items.size(); }
    Q_INVOKABLE QObject* getItemAt(int index) const;
    MenuItem* itemAt(int index) const;
    qint64 windowContext() const { return m_WindowContext; }

    // With stopAtFirst the pass ends at the first plain entry.
    ItemsState getItemsState(bool stopAtFirst) const;

    // A model with one entry per action of the menu (a separator for a separator action), child
    // of parent; each entry triggers its action. Null for a null menu.
    static MenuModel* createModelFromQMenu(const QMenu* menu, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged(int count);

private:
    QList<QPointer<MenuItem>> m_Items;
    qint64 m_WindowContext;
};

} // namespace Menu
} // namespace Utils
