#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

class QMenu;

namespace Ulm {
namespace Presence {
class PresenceData;
}
} // namespace Ulm

namespace Utils {

// The presence menu of the session's windows: it offers the availability rules and the advanced
// presence dialog, and publishes the advanced presence the dialog chose through the own
// contact's presence data.
class PresenceHelper : public QObject {
    Q_OBJECT
    // The advanced state the dialog is about (the one the user picked in the presence menu).
    Q_PROPERTY(int advancedPresenceState READ advancedPresenceState WRITE setAdvancedPresenceState NOTIFY
                   advancedPresenceStateChanged)
    Q_PROPERTY(bool showPersonalAssistantSilentAlert READ showPersonalAssistantSilentAlert CONSTANT)
public:
    explicit PresenceHelper(Ulm::Presence::PresenceData* ownPresence = nullptr, QObject* parent = nullptr);
    ~PresenceHelper() override;
    // The availability menu that other menus add as a sub-menu; made on first use, owned here.
    QMenu* availabilityMenu();

    // Makes the "Availability Rules" entry of the presence menu (once).
    void createConfigureAction() { m_ConfigureAction = true; }
    bool hasConfigureAction() const { return m_ConfigureAction; }

    Ulm::Presence::PresenceData* presenceData() const { return m_OwnPresence.data(); }
    int advancedPresenceState() const { return m_AdvancedPresenceState; }
    void setAdvancedPresenceState(int state);
    bool showPersonalAssistantSilentAlert() const { return m_OwnPresence != nullptr; }
    // The text of an advanced state ("Out of Office" ...); empty for none or an unknown one.
    Q_INVOKABLE QString customStateToText(int state) const;
    // The text a presence shows beside a name ("Available", "Busy" ...); empty without one.
    Q_INVOKABLE QString availabilityText(QObject* presence) const;
    // Publishes the advanced state with its end (invalid: no end), the transfer number and the
    // alerting choice.
    Q_INVOKABLE void publishAdvancedPresence(QDateTime until, QString transferNumber, bool ringReminder,
                                             bool alertMeFirst, int numberOfRings);
    // Opens the advanced presence dialog for a state.
    Q_INVOKABLE void openAdvancedPresence(int state);

signals:
    void configureActionTriggered();
    void openAdvancedPresenceDialog();
    void ownPresenceTransferNumberChanged(QString number);
    void advancedPresenceStateChanged();

private:
    bool m_ConfigureAction = false;
    QPointer<QMenu> m_AvailabilityMenu;
    QPointer<Ulm::Presence::PresenceData> m_OwnPresence;
    int m_AdvancedPresenceState = 0;
};

} // namespace Utils
