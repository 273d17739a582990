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
    // The locale's decimal point, but no group separators: "1024.0 KB".
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    if (bytes < 1024)
        return QCoreApplication::translate("QObject", "%1 B").arg(bytes);
    if (bytes < 1024 * 1024)
        return QCoreApplication::translate("QObject", "%1 KB").arg(locale.toString(bytes / kKilo, 'f', 1));
    if (bytes < 1024LL * 1024 * 1024)
        return QCoreApplication::translate("QObject", "%1 MB").arg(locale.toString(bytes / (kKilo * kKilo), 'f', 1));
    return QCoreApplication::translate("QObject", "%1 GB").arg(locale.toString(bytes / (kKilo * kKilo * kKilo), 'f', 1));
}

QString videoSizeText(int sizeType)
{
    switch (sizeType) {
    case 12:
        return QCoreApplication::translate("QObject", "Small");
    case 20:
        return QCoreApplication::translate("QObject", "Medium");
    case 30:
        return QCoreApplication::translate("QObject", "Large");
    case 31:
        return QCoreApplication::translate("QObject", "HD");
    default:
        return QString();
    }
}

QDateTime currentDateTimeForUtcOffset(const QString& offset)
{
    QString text = offset.trimmed();
    int sign = 1;
    if (text.startsWith(QLatin1Char('-'))) {
        sign = -1;
        text.remove(0, 1);
    } else if (text.startsWith(QLatin1Char('+'))) {
        text.remove(0, 1);
    }
    const QTime time = QTime::fromString(text, QStringLiteral("hh:mm"));
    const int seconds = time.isValid() ? sign * (time.hour() * 3600 + time.minute() * 60) : 0;
    QDateTime result = QDateTime::currentDateTimeUtc().addSecs(seconds);
    result.setTimeSpec(Qt::LocalTime);
    return result;
}

} // namespace I18N
