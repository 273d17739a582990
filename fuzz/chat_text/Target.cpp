// A chat message's text as a sender wrote it, turned into the HTML the chat view shows, and a
// configured list of prohibited file extensions. The HTML may hold no markup but the view's own
// line breaks and links, and every link goes to http, https or mailto.

#include "ui/pc/Models/Chat/MessageModel.h"

#include <QLoggingCategory>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
        return true;
    }();
    (void)quiet;
    if (size > 256 * 1024)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    QString html = Models::Chat::MessageModel::messageHtml(text);
    // Take away the view's own markup; no other "<" may remain.
    int at = 0;
    while ((at = html.indexOf(QLatin1String("<a href=\""), at)) >= 0) {
        const int end = html.indexOf(QLatin1String("\">"), at);
        if (end < 0)
            std::abort();
        const QString href = html.mid(at + 9, end - at - 9);
        if (!href.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
            !href.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) &&
            !href.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
            std::abort();
        if (href.contains(QLatin1Char('"')) || href.contains(QLatin1Char('<')))
            std::abort();
        html.remove(at, end + 2 - at);
    }
    html.remove(QStringLiteral("</a>"));
    html.remove(QStringLiteral("<br>"));
    if (html.contains(QLatin1Char('<')) || html.contains(QLatin1Char('>')))
        std::abort();

    for (const QString& extension : Models::Chat::MessageModel::parseExtensionList(text)) {
        if (extension.isEmpty() || extension.startsWith(QLatin1Char('.')) || extension.startsWith(QLatin1Char('*')) ||
            extension.contains(QLatin1Char(',')) || extension.contains(QLatin1Char(';')))
            std::abort();
    }
    return 0;
}
