#include "ui/pc/Utils/I18N.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

namespace I18N {

QString formatTimeNoSeconds(const QTime& time)
{
    if (!time.isValid())
        return QString();
    const QLocale locale;
    static const QRegularExpression seconds(QStringLiteral("[^A-Za-z']?s{1,2}"));
    QString format = locale.timeFormat(QLocale::ShortFormat);
    format.remove(seconds);
    return locale.toString(time, format.trimmed());
}

QString formatSize(qint64 bytes)
{
    constexpr double kKilo = 1024.0;
    const QLocale locale;
    if (bytes < 1024)
        return QCoreApplication::translate("I18N", "%1 B").arg(bytes);
    if (bytes < 1024 * 1024)
        return QCoreApplication::translate("I18N", "%1 KB").arg(locale.toString(bytes / kKilo, 'f', 1));
    if (bytes < 1024LL * 1024 * 1024)
        return QCoreApplication::translate("I18N", "%1 MB").arg(locale.toString(bytes / (kKilo * kKilo), 'f', 1));
    return QCoreApplication::translate("I18N", "%1 GB").arg(locale.toString(bytes / (kKilo * kKilo * kKilo), 'f', 1));
}

} // namespace I18N
