#pragma once

#include <QString>
#include <QTime>

// Locale-aware texts shared by the user interface. They use the application's locale (the
// system locale unless the program set another default).
namespace I18N {

// The locale's short time format without its seconds field and the separator before it.
QString formatTimeNoSeconds(const QTime& time);
// "%1 B" below 1 KiB, else "%1 KB", "%1 MB" or "%1 GB" with one decimal.
QString formatSize(qint64 bytes);

} // namespace I18N
