#pragma once

#include <QObject>

namespace Ulm {
namespace Actions {

class ActionData;

// A core action. Its ids are the core's numbers; the program names only the numbers it uses.
class Action : public QObject {
    Q_OBJECT
public:
    enum Id : int {
        InvalidId = 0,
        AnswerCall = 1,
        Chat = 3,
        AudioCall = 4,
        VideoCall = 5,
        OtherDeviceCall = 6,
        StartSharing = 7,
        JoinRoom = 8,
        CopyPhoneNumber = 15,
        SetAsFavorite = 16,
        RemoveFromFavorites = 17,
        ViewProfile = 18,
        EditProfile = 19,
        AddToContacts = 20,
        Subscribe = 21,
        Unsubscribe = 22,
        DeleteContact = 24,
        ShowVoicemailPanel = 34,
        ShowBlfPanel = 35,
        ShowMeetingRoomPanel = 36,
        OpenUrl = 46,
        // The audio and video test call of the media settings.
        TestCall = 47,
    };
    Q_ENUM(Id)

    explicit Action(Id id, QObject* parent = nullptr) : QObject(parent), m_Id(id) {}

    Id getId() const { return m_Id; }
    // Actions that start or answer communications, and those the contact card runs itself.
    static bool isCommunicationAction(int id);
    static bool isContactCardAction(int id);

    bool isEnabled() const { return m_Enabled; }
    void setEnabled(bool enabled);

    // Carries the action out. The stand-in counts it and, when a provider owns the action, adds
    // it with the provider's action source to the provider's record of triggers.
    void trigger(const ActionData& data);
    int triggerCount() const { return m_TriggerCount; }

public slots:
    void trigger();

signals:
    void triggered(int id);
    void enabledChanged(bool enabled);

private:
    Id m_Id;
    int m_TriggerCount = 0;
    bool m_Enabled = true;
};

} // namespace Actions
} // namespace Ulm
