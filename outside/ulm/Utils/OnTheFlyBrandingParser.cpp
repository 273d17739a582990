#include "outside/ulm/Utils/OnTheFlyBrandingParser.h"

#include <QPointer>

namespace Ulm {
namespace Utils {
namespace {
QPointer<OnTheFlyBrandingParser> g_Instance;
}

OnTheFlyBrandingParser::OnTheFlyBrandingParser(QObject* parent)
    : QObject(parent)
{
    g_Instance = this;
}

OnTheFlyBrandingParser::~OnTheFlyBrandingParser() = default;

OnTheFlyBrandingParser* OnTheFlyBrandingParser::instance()
{
    return g_Instance.data();
}

void OnTheFlyBrandingParser::deliver(const QMap<QString, QString>& colors, const QMap<QString, QString>& imageSources)
{
    if (!colors.isEmpty())
        emit colorsParsed(colors);
    if (!imageSources.isEmpty())
        emit imagesSourceParsed(imageSources);
    else
        emit imageDownloadingFinished();
}

} // namespace Utils
} // namespace Ulm
