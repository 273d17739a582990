/*
 * Hashes the UTF-8 bytes, so the result does not depend on the system's locale.
 */
#include "outside/ulm/Utils/HashedHex.h"

#include <QCryptographicHash>

namespace Ulm {
namespace Utils {

QString toHashedHex(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace Utils
} // namespace Ulm
