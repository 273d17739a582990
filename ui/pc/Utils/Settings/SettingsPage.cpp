#include "ui/pc/Utils/Settings/SettingsPage.h"

#include "outside/ulm/ApiProvider/Controller.h"
#include "outside/ulm/Configuration/Config.h"
#include "ui/pc/Providers/BrandedImageProvider.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/LanguageChangeHelper.h"
#include "ui/pc/Utils/Settings/GeneralPageHandler.h"
#include "ui/pc/Utils/Settings/PageContentProvider.h"
#include "ui/pc/Utils/Settings/PageContentProviders/AdvancedPageHandler.h"
#include "ui/pc/Utils/Settings/PageContentProviders/IncomingCallsHandler.h"
#include "ui/pc/Utils/Settings/PageContentProviders/AMRSettingsPageHandler.h"
#include "ui/pc/Utils/Settings/PageContentProviders/AddContactsSettingsPageHandler.h"
#include "ui/pc/Utils/Settings/PageContentProviders/MediaPageHandler.h"
#include "ui/pc/Utils/Settings/PageContentProviders/OutgoingCallsHandler.h"
#include "ui/pc/Utils/Settings/PageContentProviders/ServicesPageHandler.h"
#include "ui/pc/Utils/Settings/SettingsSection.h"

#include <QEvent>
#include <QGuiApplication>
#include <QVariant>

namespace Utils {
namespace Settings {
namespace {

// The handlers of the page types. A page type whose handler does not exist yet gets none, and its
// page is dropped like one without content.
PageContentProvider* builtInContentProvider(SettingsPageType::Value type, SettingsPage* page)
{
    switch (type) {
    case SettingsPageType::IncomingCalls:
        return new IncomingCallsHandler(page);
    case SettingsPageType::General:
        return new GeneralPageHandler(page);
    case SettingsPageType::Media:
        return new MediaPageHandler(page);
    case SettingsPageType::Advanced:
        return new AdvancedPageHandler(page);
    case SettingsPageType::OutgoingCalls:
        return new OutgoingCallsHandler(page);
    case SettingsPageType::Services:
        return new ServicesPageHandler(page);
    case SettingsPageType::AMR:
        return new AMRSettingsPageHandler(page);
    case SettingsPageType::AddContacts:
        return new AddContactsSettingsPageHandler(page);
    case SettingsPageType::Voicemail:
    case SettingsPageType::Extensions:
        return nullptr;
    case SettingsPageType::Invalid:
    case SettingsPageType::AddConferencing:
        break;
    }
    ULM_CHECK(false);
    return nullptr;
}

SettingsPage::ContentProviderFactory& factory()
{
    static SettingsPage::ContentProviderFactory current = builtInContentProvider;
    return current;
}

bool configValue(const SettingsConfig& config, int key)
{
    return config.config() && config.config()->value(key).toBool();
}

} // namespace

SettingsPage::ContentProviderFactory SettingsPage::setContentProviderFactory(ContentProviderFactory next)
{
    ContentProviderFactory previous = factory();
    factory() = next ? std::move(next) : ContentProviderFactory(builtInContentProvider);
    return previous;
}

SettingsPage::SettingsPage(SettingsPageType::Value type, QObject* apiProvider, QObject* parent)
    : QObject(parent)
    , CTraceClassScope("AppLogger", QStringLiteral("SettingsPage"))
    , m_Type(type)
    , m_ApiProviderController(qobject_cast<Ulm::ApiProvider::Controller*>(apiProvider))
{
    Utils::LanguageChangeHelper::Subscribe(this);
    m_ContentProvider = factory()(type, this);
    if (m_ContentProvider)
        m_ContentProvider->setParent(this);
}

SettingsPage::~SettingsPage()
{
    // Sections and their items go before the handler they ask for texts.
    clearSections();
    delete m_ContentProvider;
}

Ulm::ApiProvider::Controller* SettingsPage::apiProviderController() const
{
    return m_ApiProviderController.data();
}

QQmlListProperty<SettingsSection> SettingsPage::sectionsProperty()
{
    return QQmlListProperty<SettingsSection>(
        this, nullptr,
        [](QQmlListProperty<SettingsSection>* list) { return static_cast<SettingsPage*>(list->object)->m_Sections.size(); },
        [](QQmlListProperty<SettingsSection>* list, int index) -> SettingsSection* {
            const auto& sections = static_cast<SettingsPage*>(list->object)->m_Sections;
            return index >= 0 && index < sections.size() ? sections.at(index) : nullptr;
        });
}

void SettingsPage::clearSections()
{
    const QList<SettingsSection*> sections = m_Sections;
    m_Sections.clear();
    qDeleteAll(sections);
}

void SettingsPage::configure(const SettingsConfig& config, bool flag)
{
    m_NoAuthService = flag;
    const bool hadSections = !m_Sections.isEmpty();
    clearSections();

    using S = SettingsSectionType;
    QList<S::Value> types;
    switch (m_Type) {
    case SettingsPageType::General:
        types = {S::UserProfile, S::CallingWindow};
        break;
    case SettingsPageType::Media:
        if (config.mode() != 0) {
            types << S::Audio;
            if (configValue(config, 132))
                types << S::Video;
            if (configValue(config, 125) && configValue(config, 110))
                types << S::TestCall;
        }
        break;
    case SettingsPageType::IncomingCalls:
        if (configValue(config, 238))
            types = {S::IncomingCalls,
                     S::IncomingCallDoNotDisturb,
                     S::IncomingCallAnonymousCallRejection,
                     S::IncomingCallForwardingKorvel,
                     S::IncomingVoicemailSettingsKorvel,
                     S::IncomingCallRespondMessages};
        break;
    case SettingsPageType::OutgoingCalls:
        if (config.config()) {
            if (configValue(config, 238) || configValue(config, 125) || configValue(config, 413))
                types << S::SupplementaryServicesAndHighlightCall;
            types << S::RegisterCall;
        }
        break;
    case SettingsPageType::Voicemail:
        if (configValue(config, 256))
            types << S::Voicemail;
        break;
    case SettingsPageType::Services:
        if (config.config()) {
            if (configValue(config, 461))
                types << S::Hub;
            if (configValue(config, 194))
                types << S::Rallin;
            if (configValue(config, 486))
                types << S::Queues;
            if (configValue(config, 501))
                types << S::MeetingMethod;
        }
        break;
    case SettingsPageType::Extensions:
        if (config.mode() == 1)
            types << S::PluginIntegrationSettings;
        types << S::ExtensionSettings << S::ManageExtensions;
        break;
    case SettingsPageType::Advanced:
        types = {S::SystemPreferences, S::DownloadLocation, S::SendLog, S::Troubleshoot, S::DeviceLists};
        break;
    case SettingsPageType::AMR:
        types = {S::AMRNB, S::AMRWB};
        break;
    case SettingsPageType::AddContacts:
        types = {S::AddCloudContacts, S::AddLocalContacts};
        break;
    case SettingsPageType::Invalid:
    case SettingsPageType::AddConferencing:
        ULM_CHECK(false);
        break;
    }

    for (S::Value type : qAsConst(types)) {
        auto* section = new SettingsSection(type, this);
        if (m_ContentProvider)
            m_ContentProvider->populateSection(section, config, section);
        if (section->items().isEmpty()) {
            delete section;
            continue;
        }
        ULM_CONNECT(section, &SettingsSection::itemsChanged, this, &SettingsPage::sectionItemsChanged);
        m_Sections.append(section);
    }
    // A view that shows the page reads the new list, never the deleted sections.
    if (hadSections || !m_Sections.isEmpty())
        emit sectionsChanged();
}

QString SettingsPage::getTitle() const
{
    switch (m_Type) {
    case SettingsPageType::General:
        return tr("General");
    case SettingsPageType::Media:
        return tr("Audio/Video settings");
    case SettingsPageType::IncomingCalls:
        return tr("Call settings");
    case SettingsPageType::OutgoingCalls:
        return tr("Outgoing Calls");
    case SettingsPageType::Voicemail:
        return tr("Voicemail");
    case SettingsPageType::Services:
        return QObject::tr("Services");
    case SettingsPageType::Extensions:
        return tr("Integrations");
    case SettingsPageType::Advanced:
        return tr("Advanced settings");
    case SettingsPageType::AMR:
        return tr("AMR Settings");
    case SettingsPageType::AddContacts:
        return tr("Contact settings");
    case SettingsPageType::Invalid:
    case SettingsPageType::AddConferencing:
        break;
    }
    ULM_CHECK(false);
    return QString();
}

QString SettingsPage::getIconBase() const
{
    const QString prefix = Providers::BrandedImageProvider::instance()->pathPrefix();
    switch (m_Type) {
    case SettingsPageType::General:
        return prefix + QStringLiteral("windows/Settings/settings_general");
    case SettingsPageType::Media:
        return prefix + QStringLiteral("windows/Settings/settings_media");
    case SettingsPageType::IncomingCalls:
        return prefix + QStringLiteral("windows/Settings/settings_incomingcalls");
    case SettingsPageType::OutgoingCalls:
        return prefix + QStringLiteral("windows/Settings/settings_outgoingcalls");
    case SettingsPageType::Voicemail:
        return prefix + QStringLiteral("windows/Settings/settings_voicemail");
    case SettingsPageType::Services:
        return prefix + QStringLiteral("windows/Settings/settings_services");
    case SettingsPageType::Extensions:
        return prefix + QStringLiteral("windows/Settings/settings_extensions");
    case SettingsPageType::Advanced:
        return prefix + QStringLiteral("windows/Settings/settings_advanced");
    case SettingsPageType::AMR:
        return QStringLiteral("qrc:/windows/MainWindow/settings_advanced");
    case SettingsPageType::AddContacts:
    case SettingsPageType::Invalid:
    case SettingsPageType::AddConferencing:
        break;
    }
    ULM_CHECK(false);
    return prefix;
}

namespace {

QString pageHelpId(SettingsPageType::Value type)
{
    switch (type) {
    case SettingsPageType::General: return QStringLiteral("general");
    case SettingsPageType::Media: return QStringLiteral("media");
    case SettingsPageType::IncomingCalls: return QStringLiteral("incomingcalls");
    case SettingsPageType::OutgoingCalls: return QStringLiteral("outgoingcalls");
    case SettingsPageType::Voicemail: return QStringLiteral("voicemail");
    case SettingsPageType::Services: return QStringLiteral("services");
    case SettingsPageType::Extensions: return QStringLiteral("extensions");
    case SettingsPageType::Advanced: return QStringLiteral("advanced");
    case SettingsPageType::AMR: return QStringLiteral("amrSettings");
    case SettingsPageType::AddContacts: return QStringLiteral("addContacts");
    case SettingsPageType::Invalid:
    case SettingsPageType::AddConferencing:
        break;
    }
    ULM_CHECK(false);
    return QString();
}

// Text ids that no help topic is expected for: asking for one of them is a fault of the caller.
bool helpIsUnexpected(int id)
{
    static const QList<QPair<int, int>> ranges = {{23, 24},   {29, 42},   {46, 47},   {54, 54},   {77, 80},
                                                  {110, 110}, {112, 113}, {149, 151}, {153, 153}, {157, 157},
                                                  {166, 166}, {180, 180}};
    if (id < 1 || id > 183)
        return true;
    for (const auto& range : ranges) {
        if (id >= range.first && id <= range.second)
            return true;
    }
    return false;
}

} // namespace

QString SettingsPage::getHelpContextForItem(SettingsItemTextId::Value textId) const
{
    using T = SettingsItemTextId;
    const int id = textId;
    if (textId == T::DoNotDisturb)
        return QStringLiteral("doNotDisturb");
    if (textId == T::AnonymousCallRejection)
        return QStringLiteral("anonymousCallRejection");
    if (id >= T::CallForwarding && id <= T::CallForwardingWhenUnreachable)
        return QStringLiteral("callForwarding");
    if (id >= T::SimultaneousRing && id <= T::SimultaneousRingDetail)
        return QStringLiteral("simultaneousRingPersonal");
    if (id >= T::RemoteOffice && id <= T::RemoteOfficeNumber)
        return QStringLiteral("remoteOffice");
    if (textId == T::CallWaiting)
        return QStringLiteral("callWaiting");
    if (id >= T::FerrowAnywhere && id <= T::FerrowAnywhereLocation)
        return QStringLiteral("ferrowAnywhere");
    if (textId == T::AutomaticCallback)
        return QStringLiteral("automaticCallback");
    if (id >= T::HighlightCall && id <= T::HighlightCallServicesLinkText)
        return QStringLiteral("highlightToCall");
    if (textId == T::HideNumber)
        return QStringLiteral("hideNumber");
    if (textId == T::RegisterCallHelpText)
        return QStringLiteral("registerToCall");
    if (textId == T::ReviewBeforeDialing || textId == T::ReviewBeforeDialingHelpText)
        return QStringLiteral("reviewBeforeDialing");
    if (helpIsUnexpected(id))
        ULM_CHECK(false);
    return QString();
}

QString SettingsPage::getHelpContext() const
{
    for (QObject* object = QGuiApplication::focusObject(); object; object = object->parent()) {
        const QVariant property = object->property("settingsTextId");
        if (!property.isValid())
            continue;
        bool isNumber = false;
        const int id = property.toInt(&isNumber);
        if (!isNumber || id == SettingsItemTextId::Invalid || !SettingsItemTextId::isValid(id))
            continue;
        const QString context = getHelpContextForItem(static_cast<SettingsItemTextId::Value>(id));
        if (!context.isEmpty())
            return context;
        break;
    }
    return pageHelpId(m_Type);
}

void SettingsPage::setSectionVisible(SettingsSectionType::Value type, bool visible)
{
    for (SettingsSection* section : qAsConst(m_Sections)) {
        if (section->getType() == type) {
            section->setVisible(visible);
            return;
        }
    }
}

void SettingsPage::pageChanged(QObject* page)
{
    TESSEL_ASSERT_RETURN(m_ContentProvider);
    m_ContentProvider->setActive(page == this);
}

void SettingsPage::activateSection(SettingsSectionType::Value sectionType, SettingsItemTextId::Value itemTextId)
{
    if (sectionType == SettingsSectionType::Invalid)
        return;
    for (SettingsSection* section : qAsConst(m_Sections)) {
        if (section->getType() == sectionType) {
            section->activate(itemTextId);
            return;
        }
    }
}

void SettingsPage::sectionItemsChanged()
{
    auto* section = qobject_cast<SettingsSection*>(sender());
    if (!section || !section->items().isEmpty() || !m_Sections.contains(section))
        return;
    m_Sections.removeAll(section);
    emit sectionsChanged();
    section->deleteLater();
}

bool SettingsPage::event(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        emit titleChanged(getTitle());
    return QObject::event(event);
}

} // namespace Settings
} // namespace Utils
