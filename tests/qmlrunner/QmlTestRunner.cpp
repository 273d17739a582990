// Runs the QML tests of tests/qml (as qmltestrunner does, same options) with what the program's
// windows have in every QML engine: the colour style and the branded image provider, so that the
// QML under test loads its recoloured icons as it does in the program.
#include "ui/pc/Providers/BrandedImageProvider.h"
#include "ui/pc/libqml/utils/Style.h"

#include <QObject>
#include <QQmlEngine>
#include <QtQuickTest>

#include <memory>

class Setup : public QObject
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
        // An engine owns its providers: each test file's engine gets its own.
        if (!engine->imageProvider(Providers::BrandedImageProvider::kProviderId))
            engine->addImageProvider(Providers::BrandedImageProvider::kProviderId,
                                    Providers::BrandedImageProvider::instance());
    }

    void cleanupTestCase() { m_Style.reset(); }

private:
    std::unique_ptr<QML::Style> m_Style;
};

QUICK_TEST_MAIN_WITH_SETUP(qml_main_window_parts, Setup)

#include "QmlTestRunner.moc"
