#pragma once

#include "outside/ulm/Setting/SettingKey.h"

#include <QObject>
#include <QString>

namespace Ulm {
namespace Sessions {
class SessionManagerBase;
}
namespace Utils {

class SettingsValue;

// One text setting, observable: valueChanged fires for every write of its key, from wherever it
// comes. Nothing stored reads as the default.
class SettingsValueString : public QObject {
    Q_OBJECT
public:
    // A user key on the session's user data (none for a null session: the default, writes dropped).
    SettingsValueString(int userKey, const QString& defaultValue, Sessions::SessionManagerBase* session,
                        QObject* parent = nullptr);

    QString getValue() const;

public slots:
    void setValue(const QString& value);

signals:
    void valueChanged(const QString& value);

private:
    SettingsValue* m_Value;
};

} // namespace Utils
} // namespace Ulm
