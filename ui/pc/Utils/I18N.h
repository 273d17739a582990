#pragma once

#include <QDateTime>
#include <QString>
#include <QTime>

// Locale-aware texts shared by the user interface. They use the application's locale (the
// system locale unless the program set another default).
namespace I18N {

// The locale's short time format without its seconds field and the separator before it.
QString formatTimeNoSeconds(const QTime& time);
// "%1 B" below 1 KiB (and for a negative size), else "%1 KB", "%1 MB" or "%1 GB" with one decimal.
QString formatSize(qint64 bytes);
// The name of one of the core's video capture sizes: 12 "Small", 20 "Medium", 30 "Large", 31 "HD".
QString videoSizeText(int sizeType);
// The wall-clock time at a UTC offset "hh:mm" (optionally signed), as a local date-time.
QDateTime currentDateTimeForUtcOffset(const QString& offset);

} // namespace I18N
