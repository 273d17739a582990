#pragma once

#include "outside/ulm/Actions/Source.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace Ulm {
namespace Contacts {

// A contact group of the core. Ids from 16777203 (0xFFFFF3) up are the core's built-in groups.
class IGroup : public QObject, public Actions::Source
{
    Q_OBJECT

public:
    enum BuiltInGroup { MyContactsGroupId = 16777203, FavoritesGroupId = 16777204,
                        PendingGroupId = 16777205, JoinedGroupId = 16777206 };

    explicit IGroup(int id, const QString& name = QString(), QObject* parent = nullptr);

    int getId() const { return m_Id; }
    QString getName() const { return m_Name; }
    // Whether a search fills the group right now.
    bool isSearching() const { return m_Searching; }
    // Whether the group shows its rows unfolded.
    bool isOpen() const { return m_Open; }
    // The group's place in the user's list of groups (0 first).
    int getPosition() const { return m_Position; }
    void setPosition(int position) { m_Position = position; }
    // The core's answer whether the group keeps its context menu to itself (a group the user
    // cannot act on); false unless a test sets it.
    bool isMenuSuppressed() const { return m_MenuSuppressed; }
    void setMenuSuppressed(bool suppressed) { m_MenuSuppressed = suppressed; }
    // What the program asked of the group, in order ("moveFirst", ...).
    QStringList calls() const { return m_Calls; }

public slots:
    void setName(const QString& name) { m_Name = name; emit nameChanged(); }
    void setSearching(bool searching) { m_Searching = searching; emit searchingChanged(); }
    void setOpen(bool open)
    {
        if (open == m_Open)
            return;
        m_Open = open;
        emit openChanged();
    }
    // The group moves among the user's groups: the store that keeps it reorders them.
    void moveFirst() { askMove(MoveFirst, "moveFirst"); }
    void moveUp() { askMove(MoveUp, "moveUp"); }
    void moveDown() { askMove(MoveDown, "moveDown"); }
    void moveLast() { askMove(MoveLast, "moveLast"); }

public:
    enum Move { MoveFirst, MoveUp, MoveDown, MoveLast };

signals:
    // The user asked to move the group (a Move).
    void moveAsked(int move);
    void nameChanged();
    void searchingChanged();
    // The group was folded or unfolded.
    void openChanged();

private:
    void askMove(Move move, const char* name)
    {
        m_Calls << QLatin1String(name);
        emit moveAsked(move);
    }

    int m_Id;
    QString m_Name;
    bool m_Searching = false;
    bool m_Open = true;
    int m_Position = 0;
    bool m_MenuSuppressed = false;
    QStringList m_Calls;

    // The group's order among the user's groups as the core keeps it (smaller first), and its
    // name as a property that menus bind to.
    Q_PROPERTY(QString name READ getName WRITE setName NOTIFY nameChanged)
public:
    int getQValue() const { return m_QValue; }
    // Control surface: the core reorders the group.
    void setQValue(int qValue)
    {
        if (qValue == m_QValue)
            return;
        m_QValue = qValue;
        emit qValueChanged();
    }

signals:
    void qValueChanged();

private:
    int m_QValue = 0;
};

// The core's handle of a group: the contact store owns its groups, so a handle is guarded.
using GroupPtr = QPointer<IGroup>;

} // namespace Contacts
} // namespace Ulm
