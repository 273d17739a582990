#include "ui/pc/Utils/HelpInterface.h"

#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"

#include <QDesktopServices>
#include <QUrlQuery>

namespace Utils {
namespace {
const int kSettingLanguage = 54;
}

QUrl HelpInterface::helpUrl(const QString& context)
{
    const QString address = Ulm::Setting::Settings::KHelpFileUrl;
    if (address.isEmpty())
        return QUrl();
    QUrl url = QUrl::fromUserInput(address);
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("context"), context);
    query.addQueryItem(QStringLiteral("lang"),
                       Ulm::Setting::Settings::applicationSettings().value(kSettingLanguage).toString());
    url.setQuery(query);
    return url;
}

void HelpInterface::openHelpUrl(const QString& context)
{
    const QUrl url = helpUrl(context);
    if (url.isEmpty())
        return;
    QDesktopServices::openUrl(url);
}

} // namespace Utils
