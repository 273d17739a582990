#pragma once

#include <QObject>

namespace Utils {
namespace Actions {

// The session actions of a communication's menus. For now it only counts what it is asked; the
// actions come with the menus.
class CommunicationsWindowMenuActions : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Binds the call-specific actions to the session's current call.
    void activateCall() { ++m_ActivateCallCount; }
    int activateCallCount() const { return m_ActivateCallCount; }

public slots:
    void refreshCallSpecificActions() { ++m_RefreshCount; }

private:
    int m_ActivateCallCount = 0;
    int m_RefreshCount = 0;
};

} // namespace Actions
} // namespace Utils
