#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

namespace Utils {

// Owner of the one QML engine on which every QML window of the program renders.
class SharedQmlEngineHelper : public QObject
{
    Q_OBJECT

public:
    // Creates the shared engine as a child of this helper.
    explicit SharedQmlEngineHelper(QObject* parent);
    // Adopts an engine that someone else created (the QML plug-in's engine); no QObject parent.
    SharedQmlEngineHelper(QObject* unused, QQmlEngine* engine);

    static QQmlEngine* getSharedQmlEngine();

protected slots:
    void engineDestroyed();

private:
    void share(QQmlEngine* engine);

    // Guarded: an engine whose owner goes first (the engine is this helper's child, or the
    // adopted engine outlives its helper) must not leave a dangling shared engine behind.
    static QPointer<QQmlEngine> m_QmlEngine;
};

} // namespace Utils
