#pragma once

#include "ui/pc/Utils/SharedQmlEngineHelper.h"

#include <QPointer>
#include <QQmlEngine>

namespace UiTest {

// Gives a test its own view of the shared QML engine and makes the engine that was shared before
// (the application's) the shared one again when the test ends.
class SharedEngineScope
{
public:
    SharedEngineScope() : m_Previous(Utils::SharedQmlEngineHelper::getSharedQmlEngine()) {}
    ~SharedEngineScope()
    {
        // An adopting helper shares the engine; the share outlives the helper.
        if (m_Previous && Utils::SharedQmlEngineHelper::getSharedQmlEngine() != m_Previous)
            delete new Utils::SharedQmlEngineHelper(nullptr, m_Previous.data());
    }
    SharedEngineScope(const SharedEngineScope&) = delete;
    SharedEngineScope& operator=(const SharedEngineScope&) = delete;

private:
    QPointer<QQmlEngine> m_Previous;
};

} // namespace UiTest
