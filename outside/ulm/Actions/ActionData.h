#pragma once

#include "outside/ulm/Actions/Action.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace Ulm {
namespace Actions {

// One member of a group chat: the contact and the number it is reached on.
struct GroupChatEntry {
    int contactId = 0;
    int contactPropertyType = 0;
    int contactPropertyTypeIndex = 0;

    bool operator==(const GroupChatEntry& other) const
    {
        return contactId == other.contactId && contactPropertyType == other.contactPropertyType
                && contactPropertyTypeIndex == other.contactPropertyTypeIndex;
    }
};

// The arguments of one action: its id, the contact property it works on (key and index within
// the key), the kind of chat, the members of a group chat, a message, and a free value.
class ActionData {
public:
    ActionData() = default;
    explicit ActionData(int id, int contactPropertyType = 0, const QVariant& property = QVariant())
        : m_Id(id), m_ContactPropertyType(contactPropertyType), m_Property(property)
    {
    }

    int getId() const { return m_Id; }
    int getContactPropertyType() const { return m_ContactPropertyType; }
    void setContactPropertyType(int key) { m_ContactPropertyType = key; }
    int getContactPropertyTypeIndex() const { return m_ContactPropertyTypeIndex; }
    void setContactPropertyTypeIndex(int index) { m_ContactPropertyTypeIndex = index; }
    // 0 one-to-one, 1 group.
    int getChatType() const { return m_ChatType; }
    void setChatType(int type) { m_ChatType = type; }
    QList<GroupChatEntry> getGroupChatInfo() const { return m_GroupChatInfo; }
    void setGroupChatInfo(const QList<GroupChatEntry>& entries) { m_GroupChatInfo = entries; }
    QString getMessage() const { return m_Message; }
    void setMessage(const QString& message) { m_Message = message; }
    // 1 while the core waits for the user to confirm the action.
    int getConfirmState() const { return m_ConfirmState; }
    void setConfirmState(int state) { m_ConfirmState = state; }
    QVariant getProperty() const { return m_Property; }
    void setProperty(const QVariant& property) { m_Property = property; }
    // The sub-actions the core offers under this action (one per number of a contact, with its
    // contact property type: 27 work, 28 mobile, 29 personal, 30 extension, 31 pager, 58
    // conference), in the core's order.
    QList<ActionData> getSubActions() const { return m_SubActions; }
    void setSubActions(const QList<ActionData>& subActions) { m_SubActions = subActions; }

private:
    int m_Id = 0;
    int m_ContactPropertyType = 0;
    int m_ContactPropertyTypeIndex = 0;
    int m_ChatType = 0;
    QList<GroupChatEntry> m_GroupChatInfo;
    QString m_Message;
    int m_ConfirmState = 0;
    QVariant m_Property;
    QList<ActionData> m_SubActions;
};

} // namespace Actions
} // namespace Ulm
