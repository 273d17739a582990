// Language choice and translators with the real compiled translations of the program.
#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/OnTheFlyBrandingTranslator.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/QtPrinting.h"
#include "ui/pc/Application.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Platform/PlatformServices.h"
#include "ui/pc/Utils/SupportedLanguages.h"
#include "ui/pc/libqml/window/Window.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Utils::TranslatorType;

// The cast gives null when the running application object is not this program's Application. The
// tests use the result unchecked, so the process must have created an Application before any of
// them starts.
Application* app()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

const QString kFolder = QStringLiteral(":/translations");

QString initFailedText()
{
    // Context, source text and disambiguation together form the lookup key. If one of them stops
    // matching the translation files, translate() returns the source text: the German and French
    // checks fail while the English one still passes.
    return QCoreApplication::translate("Application", "Initialization of the application failed!",
                                       "ERROR DESCRIPTION Initialization of the application failed!");
}

QString cancelText()
{
    // A new box on each call takes its button text from the Qt translation in force at that
    // moment, so no language change event has to be delivered first.
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
}

// Leaves the program in English for the tests that follow.
class Translators : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Only these two kinds are put back to English here; a test that alters another kind has
        // to clean up after itself.
        app()->setTranslator(TranslatorType::UiTranslator, QStringLiteral("ui_en"), kFolder);
        app()->setTranslator(TranslatorType::QtTranslator, QStringLiteral("qt_en"), kFolder);
        // Delivers language change events still queued from the switch, so they do not reach the
        // next test.
        QCoreApplication::processEvents();
    }
};

TEST_F(Translators, SwitchingLanguageReloadsTheSameTranslators)
{
    ASSERT_TRUE(app()->setTranslator(TranslatorType::UiTranslator, QStringLiteral("ui_de"), kFolder));
    // Kept to compare with the translator after the next load: the switch to French must fill this
    // same object.
    QTranslator* ui = app()->translator(TranslatorType::UiTranslator);
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(initFailedText(), QStringLiteral("Die Initialisierung der Anwendung ist fehlgeschlagen!"));

    ASSERT_TRUE(app()->setTranslator(TranslatorType::UiTranslator, QStringLiteral("ui_fr"), kFolder));
    EXPECT_EQ(app()->translator(TranslatorType::UiTranslator), ui) << "one translator per kind, reloaded";
    EXPECT_EQ(initFailedText(), QStringLiteral("L'initialisation de l'application a échoué !"));

    ASSERT_TRUE(app()->setTranslator(TranslatorType::UiTranslator, QStringLiteral("ui_en"), kFolder));
    // The English text equals the source text, so this shows that the French text is gone, not
    // that ui_en supplied the wording.
    EXPECT_EQ(initFailedText(), QStringLiteral("Initialization of the application failed!"));
}

TEST_F(Translators, QtTextsFollowAndAMissingFileLeavesThemUntranslated)
{
    ASSERT_TRUE(app()->setTranslator(TranslatorType::QtTranslator, QStringLiteral("qt_de"), kFolder));
    EXPECT_EQ(cancelText(), QStringLiteral("Abbrechen"));

    // There is no Qt translation for Dutch: the failure is logged, the translator stays installed.
    QTranslator* qt = app()->translator(TranslatorType::QtTranslator);
    UiTest::LogCapture log;
    EXPECT_FALSE(app()->setTranslator(TranslatorType::QtTranslator, QStringLiteral("qt_nl"), kFolder));
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("Failed to load translation file qt_nl")));
    EXPECT_EQ(app()->translator(TranslatorType::QtTranslator), qt);
    // "Cancel" is Qt's source text. The failed load has also dropped the German texts, otherwise
    // "Abbrechen" would still appear.
    EXPECT_EQ(cancelText(), QStringLiteral("Cancel"));
}

TEST_F(Translators, CustomTranslationsExistOnlyWithTheirFile)
{
    UiTest::LogCapture log;
    // Returns false as for a missing Qt file, but here no translator is created and no warning is
    // logged.
    EXPECT_FALSE(app()->setTranslator(TranslatorType::CustomTranslator, QStringLiteral("ui_custom_de"), kFolder));
    EXPECT_EQ(app()->translator(TranslatorType::CustomTranslator), nullptr);
    EXPECT_TRUE(log.lines(QtWarningMsg).isEmpty());
}

TEST_F(Translators, BrandingTranslatorIsMadeOnceThenReset)
{
    // Name and folder stay empty because the branding texts come from setText() calls.
    ASSERT_TRUE(app()->setTranslator(TranslatorType::BrandingTranslator, QString(), QString()));
    auto* branding = qobject_cast<Ulm::Utils::OnTheFlyBrandingTranslator*>(
        app()->translator(TranslatorType::BrandingTranslator));
    ASSERT_NE(branding, nullptr);
    branding->setText(QStringLiteral("Application"), QStringLiteral("Unable to Show Content"),
                      QStringLiteral("Nothing to see"));
    EXPECT_EQ(QCoreApplication::translate("Application", "Unable to Show Content"), QStringLiteral("Nothing to see"));

    // The application keeps its one branding translator: a test before this one in the same
    // process may have reset it already.
    const int resets = branding->resetCount();
    ASSERT_TRUE(app()->setTranslator(TranslatorType::BrandingTranslator, QString(), QString()));
    EXPECT_EQ(app()->translator(TranslatorType::BrandingTranslator), branding);
    EXPECT_EQ(branding->resetCount(), resets + 1);
    branding->setText(QStringLiteral("Application"), QStringLiteral("Unable to Show Content"), QString());
}

TEST_F(Translators, OpenWindowsFollowTheSwitch)
{
    QPointer<Dialogs::MessageWindow> box =
        Dialogs::MessageWindow::showQuestion(QStringLiteral("Question"), QStringLiteral("Sure?"), false,
                                             QDialogButtonBox::Yes | QDialogButtonBox::No, true, false);
    QML::Window window(false, false, false);
    // Connected before the switch, so a signal emitted during setTranslator() is counted too.
    QSignalSpy windowLanguage(&window, &QML::Window::languageChanged);

    ASSERT_TRUE(app()->setTranslator(TranslatorType::UiTranslator, QStringLiteral("ui_de"), kFolder));
    // Reads the label anew on each call, so polling sees the text change in the window that is
    // already open.
    const auto askAgain = [&] { return box->ui_message_window_dialog.newerAskAgain->text(); };
    // The wait runs the event loop, which delivers the language change to the window, and ends as
    // soon as the text matches.
    ASSERT_TRUE(QTest::qWaitFor([&] { return askAgain() == QStringLiteral("Nicht mehr fragen"); }, 60000))
        << askAgain().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return windowLanguage.count() >= 1; }, 60000));
    // The first language change of the process chose the reading aid of Japanese names.
    EXPECT_EQ(Ulm::Contacts::IContact::furiganaLanguage(), QStringLiteral("en"));
    delete box.data();
}

struct LanguageCase {
    const char* name;
    QVariant installerId; // invalid: nothing stored
    QVariant stored;      // invalid: setting 54 not stored
    const char* expected;
};

// The installer's language wins if supported, then setting 54 if supported, then English. For
// example, 3084 gives fr_CA although "de" is stored; 1049 is not supported, so the stored "ko" is
// taken; 9999 and "xx" both fail, which leaves "en".
TEST(Language, ChoiceOrderAndTheStoredSetting)
{
    I18N::loadSupportedLanguages();
    std::unique_ptr<QSettings> registry = Platform::services().openUserRegistryKey(I18N::installerRegistryKey());
    ASSERT_NE(registry, nullptr);
    auto& settings = Ulm::Setting::Settings::applicationSettings();
    const LanguageCase cases[] = {
        {"installer over stored", 3084, "de", "fr_CA"},
        {"stored", {}, "de", "de"},
        {"installer language not supported", 1049, "ko", "ko"},
        {"nothing supported", 9999, "xx", "en"},
        {"nothing stored", {}, {}, "en"},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the removal, 3084 from the first case would still be there in the second and
        // give fr_CA instead of "de".
        if (c.installerId.isValid())
            registry->setValue(QStringLiteral("Installer Language"), c.installerId);
        else
            registry->remove(QStringLiteral("Installer Language"));
        registry->sync();
        // getLanguage() writes its choice to setting 54, so each case sets or removes it again.
        // Otherwise the last case would find the "en" left by the one before and never reach the
        // default.
        if (c.stored.isValid())
            settings.setValue(54, c.stored);
        else
            settings.remove(54);
        // Must come before the next check, because this call is what stores the choice.
        EXPECT_EQ(app()->getLanguage(), QLatin1String(c.expected));
        EXPECT_EQ(settings.value(54).toString(), QLatin1String(c.expected)) << "the choice is stored";
    }
    // Both sources are left empty, so later tests in this process do not inherit a language from
    // the last case.
    registry->remove(QStringLiteral("Installer Language"));
    settings.remove(54);
}

} // namespace
