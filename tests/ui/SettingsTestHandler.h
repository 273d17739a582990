#pragma once

#include "ui/pc/Utils/Settings/PageContentProvider.h"
#include "ui/pc/Utils/Settings/SettingsConfig.h"
#include "ui/pc/Utils/Settings/SettingsItem.h"
#include "ui/pc/Utils/Settings/SettingsPage.h"
#include "ui/pc/Utils/Settings/SettingsSection.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <memory>

namespace UiTest {

// A page handler for tests: by default it puts one switch (text id None) into every section it is
// asked to fill, except the section types in emptySections; a test may fill sections itself. Its
// texts are a table by text id; an id without a text is logged as the program's handlers do.
class TestPageHandler : public Utils::Settings::PageContentProvider {
    Q_OBJECT
public:
    using Filler = std::function<void(TestPageHandler*, Utils::Settings::SettingsSection*,
                                      const Utils::Settings::SettingsConfig&, QObject*)>;

    explicit TestPageHandler(QObject* parent)
        : PageContentProvider(parent)
    {
    }

    // Shared by every handler the scope below makes.
    static QSet<int>& emptySections()
    {
        static QSet<int> types;
        return types;
    }
    static Filler& filler()
    {
        static Filler fill;
        return fill;
    }

    QHash<int, QString> texts;
    QHash<int, QStringList> choices;
    QHash<QString, QString> languageCodes;
    int setTextCalls = 0;
    int setIndexCalls = 0;
    QList<bool> activeCalls;

    // The binding helpers, for tests.
    using PageContentProvider::bindNumber;
    using PageContentProvider::bindService;
    using PageContentProvider::bindSwitch;
    using PageContentProvider::serviceErrorText;

    void setActive(bool active) override
    {
        activeCalls << active;
        PageContentProvider::setActive(active);
    }
    void populateSection(Utils::Settings::SettingsSection* section, const Utils::Settings::SettingsConfig& config,
                         QObject* parent) override
    {
        if (emptySections().contains(section->getType()))
            return;
        if (filler()) {
            filler()(this, section, config, parent);
            return;
        }
        section->addItem(new Utils::Settings::SettingsItem(Utils::Settings::SettingsItemType::Switch, this,
                                                           Utils::Settings::SettingsItemTextId::None, parent));
    }
    QString getDescriptionText(const Utils::Settings::SettingsItem& item, bool silent) override
    {
        return text(item.getTextId(), silent, Q_FUNC_INFO);
    }
    QString getErrorText(const Utils::Settings::SettingsItem& item, bool silent) override
    {
        return text(item.getErrorTextId(), silent, Q_FUNC_INFO);
    }
    QString getText(const Utils::Settings::SettingsItem& item, bool silent) override
    {
        return text(item.getTextId(), silent, Q_FUNC_INFO);
    }
    bool setText(const Utils::Settings::SettingsItem& item, const QString& value) override
    {
        ++setTextCalls;
        const bool known = texts.contains(item.getTextId());
        textIdAssertion(known, Q_FUNC_INFO, item.getTextId());
        if (known)
            texts.insert(item.getTextId(), value);
        return known;
    }
    bool setIndex(const Utils::Settings::SettingsItem&, int) override
    {
        ++setIndexCalls;
        return true;
    }
    QStringList getValues(const Utils::Settings::SettingsItem& item, bool silent) override
    {
        textIdAssertion(silent || choices.contains(item.getTextId()), Q_FUNC_INFO, item.getTextId());
        return choices.value(item.getTextId());
    }
    QString getLanguageCode(const QString& displayText) override
    {
        if (languageCodes.isEmpty())
            return PageContentProvider::getLanguageCode(displayText);
        return languageCodes.value(displayText);
    }

private:
    QString text(int id, bool silent, const char* signature)
    {
        textIdAssertion(silent || texts.contains(id), signature, static_cast<Utils::Settings::SettingsItemTextId::Value>(id));
        return texts.value(id);
    }
};

// While it lives, every page type that has a handler in the program gets a TestPageHandler
// (Voicemail, Extensions and AddConferencing still get none).
class TestHandlerScope {
public:
    TestHandlerScope()
    {
        TestPageHandler::emptySections().clear();
        TestPageHandler::filler() = nullptr;
        // Types without a test handler keep the program's answer (and its log).
        auto builtIn = std::make_shared<Utils::Settings::SettingsPage::ContentProviderFactory>();
        m_Previous = Utils::Settings::SettingsPage::setContentProviderFactory(
            [builtIn](Utils::Settings::SettingsPageType::Value type,
                      Utils::Settings::SettingsPage* page) -> Utils::Settings::PageContentProvider* {
                using P = Utils::Settings::SettingsPageType;
                if (type == P::Voicemail || type == P::Extensions || type == P::AddConferencing || type == P::Invalid)
                    return *builtIn ? (*builtIn)(type, page) : nullptr;
                return new TestPageHandler(page);
            });
        *builtIn = m_Previous;
    }
    ~TestHandlerScope()
    {
        Utils::Settings::SettingsPage::setContentProviderFactory(m_Previous);
        TestPageHandler::emptySections().clear();
        TestPageHandler::filler() = nullptr;
    }
    TestHandlerScope(const TestHandlerScope&) = delete;
    TestHandlerScope& operator=(const TestHandlerScope&) = delete;

private:
    Utils::Settings::SettingsPage::ContentProviderFactory m_Previous;
};

} // namespace UiTest
