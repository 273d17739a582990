#pragma once

#include <QObject>

namespace Ulm {
namespace Controllers {
namespace Search {

// The search back ends' error signals, gathered in one place for the views.
class SignalMediator : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // The directory refused the credentials, or (networkError) could not be reached.
    void ldapQueryAuthenticationFailed(bool networkError);
    void ldapQueryAuthenticationFixed();
    void outlookFeatureChanged();
};

} // namespace Search
} // namespace Controllers
} // namespace Ulm
