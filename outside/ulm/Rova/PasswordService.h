#pragma once

#include "outside/ulm/Rova/RovaErrorInfo.h"

#include <QObject>
#include <QString>

namespace Ulm {
namespace Rova {

// The service's password change. It answers each request on the next turn of the event loop with
// the scripted outcome: success, or an error text and code. It keeps how many requests came, never
// the passwords.
class PasswordService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Control surface: the outcome of the following requests.
    void setSucceeds(bool succeeds) { m_Succeeds = succeeds; }
    void setError(const QString& text, int code) { m_Error = RovaErrorInfo(text, code); m_Succeeds = false; }
    int requestCount() const { return m_Requests; }

public slots:
    void updatePassword(const QString& currentPassword, const QString& newPassword);

signals:
    void passwordChangeResult(bool success, Ulm::Rova::RovaErrorInfo errorInfo);

private:
    bool m_Succeeds = true;
    RovaErrorInfo m_Error;
    int m_Requests = 0;
};

} // namespace Rova
} // namespace Ulm
