#pragma once

#include <QMap>
#include <QMetaType>
#include <QString>

namespace Ulm {
namespace Utils {

// Settings by name, as text (a page's collected settings, handed on to the core).
class SettingsMap : public QMap<QString, QString> {
public:
    using QMap<QString, QString>::QMap;
    SettingsMap() = default;
    SettingsMap(const QMap<QString, QString>& other)
        : QMap<QString, QString>(other)
    {
    }
};

} // namespace Utils
} // namespace Ulm

Q_DECLARE_METATYPE(Ulm::Utils::SettingsMap)
