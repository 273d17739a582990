#pragma once

#include <QObject>

namespace Ulm {
namespace ApiProvider {

// The core's connector interface for other programs (add-ins that place calls, open web tabs or
// show the client). The stand-in is a shell: no connector ever connects.
class Controller : public QObject {
    Q_OBJECT
public:
    explicit Controller(QObject* parent = nullptr);

    void InitializeController();

    bool isControllerInitialized() const { return m_ControllerInitialized; }

private:
    bool m_ControllerInitialized = false;
};

} // namespace ApiProvider
} // namespace Ulm
