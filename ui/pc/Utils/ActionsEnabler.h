#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

namespace Utils {

class CommunicationSessionUiData;

// Keeps the enabled state of one communication's actions in step with that communication: each
// time the communication's state, call or chat changes, its action providers are asked for
// their actions again, so that the core sets each action's state for the communication as it is
// now (an End Call, Transfer or Conference entry follows the call coming and going). The main
// window's root makes one per row of its communications model.
class ActionsEnabler : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* communication READ communication WRITE setCommunication NOTIFY communicationChanged)
public:
    explicit ActionsEnabler(QObject* parent = nullptr);
    ~ActionsEnabler() override;

    QObject* communication() const;
    void setCommunication(QObject* communication);

public slots:
    void refresh();

signals:
    void communicationChanged();

private:
    void disconnectAll();

    QPointer<CommunicationSessionUiData> m_UiData;
    QList<QMetaObject::Connection> m_Connections;
};

} // namespace Utils
