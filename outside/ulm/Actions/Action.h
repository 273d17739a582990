#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;

namespace Ulm {
namespace Actions {

class ActionData;

// A core action. Its ids are the core's numbers; the program names only the numbers it uses.
class Action : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled NOTIFY enabledChanged)
public:
    enum Id : int {
        InvalidId = 0,
        AnswerCall = 1,
        AnswerCallOtherDevice = 2,
        Chat = 3,
        AudioCall = 4,
        VideoCall = 5,
        OtherDeviceCall = 6,
        StartSharing = 7,
        JoinRoom = 8,
        InviteToRoom = 9,
        JoinHangout = 10,
        Email = 12,
        ViewHub = 13,
        HideHub = 14,
        CopyPhoneNumber = 15,
        SetAsFavorite = 16,
        RemoveFromFavorites = 17,
        ViewProfile = 18,
        EditProfile = 19,
        AddToContacts = 20,
        Subscribe = 21,
        Unsubscribe = 22,
        OpenWebAddress = 23,
        DeleteContact = 24,
        CallPark = 27,
        ShowVoicemailPanel = 34,
        ShowBlfPanel = 35,
        ShowMeetingRoomPanel = 36,
        EndAllCalls = 37,
        EndAllChats = 38,
        Conference = 39,
        Transfer = 40,
        ChatFromList = 41,
        OpenUrl = 46,
        AddToConference = 47,
        // The audio and video test call of the media settings: a number of its own, apart from the
        // ids above and from the menu-bar (49-218) and application (10000 on) ids it shares a table with.
        TestCall = 1000,
        // The names the session menus use for the transfer and add-participant entries.
        CallTransferTo = Transfer,
        AddParticipantsTo = Conference,
    };
    Q_ENUM(Id)

    // The action starts with data of its own id and no sub-actions.
    explicit Action(Id id, QObject* parent = nullptr);
    ~Action() override;

    Q_INVOKABLE Id getId() const { return m_Id; }
    // Whether the core knows an action of that number.
    static bool isValid(int id);
    // The id as the core prints it: "Id::<name>", or "Id::<number>" for a number without a name.
    static QString enumToString(Id id);
    // Actions that start or answer communications, and those the contact card runs itself.
    static bool isCommunicationAction(int id);
    static bool isContactCardAction(int id);

    bool isEnabled() const { return m_Enabled; }
    // Whether the enablers registered with the core let the action run; the stand-in's enablers
    // decide nothing, so this is the action's own enabled state.
    bool isEnabledByEnablers() const { return m_Enabled; }
    void setEnabled(bool enabled);
    // Whether the core shows the action at all.
    bool isVisible() const { return m_Visible; }
    void setVisible(bool visible);

    // The action's data with its sub-actions (one per number of the contact, for example); null
    // when the action has none. Owned by the action.
    const ActionData* getActionData() const { return m_Data; }
    // Control surface: the data the core would give the action (copied).
    void setActionData(const ActionData& data);

    // From here on the core keeps the QAction's enabled and visible state in step with this
    // action and carries the action out when the QAction is triggered. A QAction that carries the
    // property "SUBMENU_ACTION" runs the sub-action at that position. The flag (the core's "keep
    // in step") is always true in the program.
    void linkQAction(QAction* qaction, bool keepInStep);
    // The QActions linked so far that still exist.
    QList<QAction*> linkedQActions() const;
    // What the linked QActions ran, oldest first: the data each trigger carried.
    QList<ActionData> linkedTriggers() const;

    // Carries the action out. The stand-in counts it and, when a provider owns the action, adds
    // it with the provider's action source to the provider's record of triggers.
    void trigger(const ActionData& data);
    int triggerCount() const { return m_TriggerCount; }

public slots:
    void trigger();

signals:
    void triggered(int id);
    void enabledChanged(bool enabled);
    // The core's notice of a change of the enabled state.
    void enabled(bool enabled);
    void visibleChanged(bool visible);

private:
    Id m_Id;
    int m_TriggerCount = 0;
    bool m_Enabled = true;
    bool m_Visible = true;
    ActionData* m_Data = nullptr;
    QList<QPointer<QAction>> m_Linked;
    QList<ActionData>* m_LinkedTriggers = nullptr;
};

} // namespace Actions
} // namespace Ulm
