#pragma once

#include <QObject>

namespace Ulm {
namespace KrwProvision {

// Watches the network the computer is on and tells when it is one the emergency address was not
// confirmed for. One per process.
class krwE911ChangeHandler : public QObject {
    Q_OBJECT
public:
    static krwE911ChangeHandler* getInstance()
    {
        static krwE911ChangeHandler instance;
        return &instance;
    }

signals:
    void newNetworkIdFound();

private:
    krwE911ChangeHandler() = default;
};

} // namespace KrwProvision
} // namespace Ulm
