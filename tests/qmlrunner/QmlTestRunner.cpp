// Qt's QML test runner with the QML fault gate: a fault of the QML under test (a TypeError, a
// ReferenceError, a call of something that is not a function, ...) fails the test function that
// runs when it comes, with the engine's line in the failure. Each test's engine also has what the
// program's windows have in theirs: the colour style and the branded image provider, so that the
// QML under test loads its recoloured icons as it does in the program.
#include "tests/support/qml/QmlFaultGate.h"
#include "ui/pc/Providers/BrandedImageProvider.h"
#include "ui/pc/Providers/ResourceImageProvider.h"
#include "ui/pc/libqml/utils/Style.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QQmlError>
#include <QtQuickTest>
#include <QTest>

#include <memory>

namespace {

class FaultGateSetup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        if (!QML::Style::instance())
            m_Style = std::make_unique<QML::Style>();
    }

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
        // An engine owns its providers: each test file's engine gets its own.
        if (!engine->imageProvider(Providers::BrandedImageProvider::kProviderId))
            engine->addImageProvider(Providers::BrandedImageProvider::kProviderId,
                                     Providers::BrandedImageProvider::instance());
        if (!engine->imageProvider(Providers::ResourceImageProvider::kProviderId))
            engine->addImageProvider(Providers::ResourceImageProvider::kProviderId,
                                     new Providers::ResourceImageProvider());
    }

    void cleanupTestCase() { m_Style.reset(); }

private:
    std::unique_ptr<QML::Style> m_Style;
};

} // namespace

QUICK_TEST_MAIN_WITH_SETUP(tessel_qml, FaultGateSetup)

#include "QmlTestRunner.moc"
