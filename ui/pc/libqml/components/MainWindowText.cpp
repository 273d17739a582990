// Text work that the chat and history views ask of the main window.
#include "ui/pc/libqml/components/MainWindow.h"

// The members' own classes, which the window's guarded pointers need complete.
#include "outside/ulm/Actions/Provider.h"
#include "ui/pc/Utils/ActiveSelectionHandler.h"
#include "ui/pc/Utils/Search/SearchManager.h"
#include "ui/pc/Utils/TimelineSelectionHandler.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"

#include <QQuickItem>

#include "outside/ulm/KrwProvision/krw_util.h"
#include "outside/ulm/Utils/UnicodeHelper.h"

#include <QFontMetrics>
#include <QRegularExpression>

namespace QML {

QString MainWindow::getUnicodeStringForCode(QString code)
{
    return Ulm::Utils::UnicodeHelper::replaceSmileyTextWithUnicodeEmoticons(code);
}

QString MainWindow::stripExtraSpaces(QString text)
{
    const QString pair = QStringLiteral("  ");
    while (text.contains(pair))
        text.replace(pair, QStringLiteral(" "));
    return text;
}

QString MainWindow::stripHTMLtagsEtc(QString text)
{
    text.replace(QStringLiteral("<br>"), QStringLiteral("\n"));
    // A tag is "<" up to the next ">"; scanned by hand, so a long message costs no recursion.
    QString plain;
    plain.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('<')) {
            const int close = text.indexOf(QLatin1Char('>'), i + 1);
            if (close >= 0) {
                i = close;
                continue;
            }
        }
        plain += text.at(i);
    }
    return plain;
}

int MainWindow::findTextX(QString text, QFont font, int width)
{
    const QRect bounds = QFontMetrics(font).boundingRect(QRect(0, 0, width, 0), Qt::TextWordWrap, text);
    return bounds.right() - bounds.left() + 1;
}

QString MainWindow::getElidedText(QString text, QFont font, int width)
{
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, width, 0);
}

QList<QString> MainWindow::getKrwNameProperyMapFromDisplayName(QString displayName)
{
    const QMap<int, QString> names = Ulm::KrwProvision::krw_util::getKrwNameProperyMapFromDisplayName(displayName);
    QList<QString> parts;
    for (int key : {4, 6, 48, 8, 9})
        parts << names.value(key);
    return parts;
}

} // namespace QML
