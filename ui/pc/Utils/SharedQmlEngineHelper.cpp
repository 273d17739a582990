#include "ui/pc/Utils/SharedQmlEngineHelper.h"

#include "ui/pc/Utils/Assertions.h"


namespace Utils {

QPointer<QQmlEngine> SharedQmlEngineHelper::m_QmlEngine;

SharedQmlEngineHelper::SharedQmlEngineHelper(QObject* parent)
    : QObject(parent)
{
    ULM_CHECK(!m_QmlEngine);
    share(new QQmlEngine(this));
}

SharedQmlEngineHelper::SharedQmlEngineHelper(QObject*, QQmlEngine* engine)
    : QObject(nullptr)
{
    ULM_CHECK(!m_QmlEngine);
    share(engine);
}

void SharedQmlEngineHelper::share(QQmlEngine* engine)
{
    m_QmlEngine = engine;
    if (!engine)
        return;
    // The program's QML modules (Quillon, Quillon.Controls, Quillon.Styles, Quillon.Utils) live
    // in the resources under "modules".
    engine->addImportPath(QStringLiteral("qrc:/modules"));
    ULM_CONNECT(engine, &QObject::destroyed, this, &SharedQmlEngineHelper::engineDestroyed);
}

QQmlEngine* SharedQmlEngineHelper::getSharedQmlEngine()
{
    return m_QmlEngine;
}

void SharedQmlEngineHelper::engineDestroyed()
{
    // An engine that a later helper replaced may die after the new one became shared; only the
    // shared engine's end clears the accessor.
    if (!sender() || sender() == m_QmlEngine)
        m_QmlEngine = nullptr;
}

} // namespace Utils
