#include "outside/ulm/Utils/KeyHelper.h"

#include <QCryptographicHash>
#include <QSysInfo>

namespace Ulm {
namespace Utils {
namespace {

QString& overridden()
{
    static QString key;
    return key;
}

} // namespace

QString KeyHelper::getDeviceLockKey()
{
    if (!overridden().isEmpty())
        return overridden();
    QByteArray machine = QSysInfo::machineUniqueId();
    if (machine.isEmpty())
        machine = QSysInfo::machineHostName().toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash("tessel-device:" + machine, QCryptographicHash::Sha256)
                                   .toHex()
                                   .left(32)
                                   .toUpper());
}

void KeyHelper::setDeviceLockKey(const QString& key)
{
    overridden() = key;
}

} // namespace Utils
} // namespace Ulm
