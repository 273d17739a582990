#include "ui/pc/Utils/Settings/PageContentProvider.h"

#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Services/CallSettingsObject.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/SettingsValueBool.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/EnumToString.h"
#include "ui/pc/Utils/Settings/SettingsItem.h"

#include <QPointer>

#include <memory>

namespace Utils {
namespace Settings {

PageContentProvider::PageContentProvider(QObject* parent)
    : QObject(parent)
{
}

PageContentProvider::~PageContentProvider() = default;

void PageContentProvider::setActive(bool active)
{
    m_Active = active;
}

bool PageContentProvider::getActive() const
{
    return m_Active;
}

QString PageContentProvider::getInactiveText(const SettingsItem&)
{
    return QString();
}

bool PageContentProvider::setIndex(const SettingsItem&, int)
{
    return false;
}

QString PageContentProvider::getLanguageCode(const QString&)
{
    ULM_CHECK(false);
    return QString();
}

void PageContentProvider::textIdAssertion(bool condition, const char* signature, SettingsItemTextId::Value textId)
{
    if (condition)
        return;
    qCCritical(appUlm).noquote() << signature
                                 << QStringLiteral("Using text id: %1").arg(Utils::enumToString(textId));
}

bool PageContentProvider::storedBool(const QVariant& stored, bool defaultValue)
{
    if (!stored.isValid())
        return defaultValue;
    if (stored.type() == QVariant::Bool)
        return stored.toBool();
    const QString text = stored.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    qCWarning(appUi).noquote() << "stored value is no boolean, using the default:" << stored.toString().left(40);
    return defaultValue;
}

int PageContentProvider::storedInt(const QVariant& stored, int defaultValue)
{
    if (!stored.isValid())
        return defaultValue;
    bool isNumber = false;
    const int number = stored.toString().trimmed().toInt(&isNumber);
    if (isNumber)
        return number;
    qCWarning(appUi).noquote() << "stored value is no number, using the default:" << stored.toString().left(40);
    return defaultValue;
}

void PageContentProvider::bindSwitch(SettingsItem* item, const Ulm::Setting::SettingKey& key, bool defaultValue,
                                     Ulm::Data::UserLocalDataDb* userData, bool inverted)
{
    if (!item)
        return;
    const QVariant stored = Ulm::Setting::Settings(key.kind(), userData, nullptr).value(key, defaultValue, false, false);
    item->setOn(storedBool(stored, defaultValue) != inverted);
    auto* wrapper = new Ulm::Utils::SettingsValueBool(key, defaultValue, userData, this);
    // The wrapper dies with the item, so that a row rebuilt by its handler leaves no stale binding.
    ULM_CONNECT(item, &QObject::destroyed, wrapper, &QObject::deleteLater);
    if (!inverted) {
        ULM_CONNECT(wrapper, &Ulm::Utils::SettingsValueBool::valueChanged, item, &SettingsItem::setOn);
        ULM_CONNECT(item, &SettingsItem::onChanged, wrapper, &Ulm::Utils::SettingsValueBool::setValue);
    } else {
        ULM_CONNECT(wrapper, &Ulm::Utils::SettingsValueBool::valueChanged, item,
                    [item](bool stored) { item->setOn(!stored); });
        ULM_CONNECT(item, &SettingsItem::onChanged, wrapper,
                    [wrapper](bool on) { wrapper->setValue(!on); });
    }
}

void PageContentProvider::bindNumber(SettingsItem* item, int userKey, int defaultValue,
                                     Ulm::Sessions::SessionManagerBase* session)
{
    if (!item)
        return;
    auto* wrapper = new Ulm::Utils::SettingsValueInt(userKey, defaultValue, session, this);
    ULM_CONNECT(item, &QObject::destroyed, wrapper, &QObject::deleteLater);
    item->setValue(QString::number(storedInt(wrapper->getValue(), defaultValue)));
    ULM_CONNECT(wrapper, &Ulm::Utils::SettingsValueInt::valueChanged, item, &SettingsItem::setValue);
    ULM_CONNECT(item, &SettingsItem::valueChanged, wrapper, &Ulm::Utils::SettingsValueInt::setValue);
}

void PageContentProvider::bindService(SettingsItem* item, Ulm::Services::CallSettingsObject* service,
                                      SettingsItemTextId::Value errorId, bool (*errorIsSet)(int code))
{
    if (!item || !service)
        return;
    bindServiceSwitch(item, service);
    ULM_CONNECT(service, &Ulm::Services::CallSettingsObject::doneChanged, item,
                [item](bool done) { item->setWaiting(!done); });
    item->setWaiting(!service->getDone());
    ULM_CONNECT(service, &Ulm::Services::CallSettingsObject::errorChanged, item,
                [item, errorId, errorIsSet](int code, int, const QString&) {
                    item->setErrorTextId(errorIsSet(code) ? errorId : SettingsItemTextId::NoError);
                });
    ULM_CONNECT(service, &QObject::destroyed, item, &QObject::deleteLater);
}

void PageContentProvider::bindServiceSwitch(SettingsItem* item, Ulm::Services::CallSettingsObject* service,
                                            bool showNow)
{
    if (!item || !service)
        return;
    using Service = Ulm::Services::CallSettingsObject;
    // Set while the service's own state moves the switch: that change is no request.
    auto fromService = std::make_shared<bool>(false);
    const auto show = [item, fromService](bool on) {
        *fromService = true;
        item->setOn(on);
        *fromService = false;
    };
    if (showNow)
        show(service->isActive());
    ULM_CONNECT(item, &SettingsItem::onChanged, service, [service, fromService](bool on) {
        if (!*fromService)
            service->setActive(on);
    });
    ULM_CONNECT(service, &Service::activeChanged, item, show);
}

QString PageContentProvider::serviceErrorText(const Ulm::Services::CallSettingsObject* service)
{
    if (!service)
        return QString();
    int code = -1;
    QString text;
    service->getError(code, text);
    return text + QLatin1Char('\n')
        + tr("Error Code: %1", "ERROR DESCRIPTION GENERIC NETWORK ERROR with Error Code: %1").arg(code);
}

} // namespace Settings
} // namespace Utils
