// Qt's QML test runner with the QML fault gate: a fault of the QML under test (a TypeError, a
// ReferenceError, a call of something that is not a function, ...) fails the test function that
// runs when it comes, with the engine's line in the failure.
#include "tests/support/qml/QmlFaultGate.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QQmlError>
#include <QtQuickTest>
#include <QTest>

namespace {

class FaultGateSetup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        // Qt's test logger takes every message handler's lines: the engine's own signal is what
        // the gate hears here.
        QObject::connect(engine, &QQmlEngine::warnings, engine, [](const QList<QQmlError>& warnings) {
            for (const QQmlError& warning : warnings) {
                const QString line = warning.toString();
                if (!TestSupport::QmlFaultGate::isFault(line))
                    continue;
                const QByteArray message = QByteArrayLiteral("QML fault: ") + line.toUtf8();
                const QByteArray file = warning.url().toString().toUtf8();
                QTest::qFail(message.constData(), file.constData(), warning.line());
            }
        });
    }
};

} // namespace

QUICK_TEST_MAIN_WITH_SETUP(tessel_qml, FaultGateSetup)

#include "QmlTestRunner.moc"
