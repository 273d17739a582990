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
    void ldapQueryAuthenticationFailed();
    void ldapQueryAuthenticationFixed();
    void outlookFeatureChanged();
};

} // namespace Search
} // namespace Controllers
} // namespace Ulm
