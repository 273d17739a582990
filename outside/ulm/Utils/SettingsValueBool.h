#pragma once

#include "outside/ulm/Setting/SettingKey.h"

#include <QObject>

namespace Ulm {
namespace Data {
class UserLocalDataDb;
}
namespace Sessions {
class SessionManagerBase;
}
namespace Utils {

class SettingsValue;

// One boolean setting, observable: valueChanged fires for every write of its key, from wherever it
// comes. A stored value that is no boolean (text other than "true"/"false"/"1"/"0") reads as the
// default.
class SettingsValueBool : public QObject {
    Q_OBJECT
public:
    SettingsValueBool(const Setting::SettingKey& key, bool defaultValue, Data::UserLocalDataDb* userLocalData,
                      QObject* parent = nullptr);
    // A user key on the user's data.
    SettingsValueBool(int userKey, bool defaultValue, Data::UserLocalDataDb* userLocalData, QObject* parent = nullptr);
    // A user key on the session's user data (none for a null session).
    SettingsValueBool(int userKey, bool defaultValue, Sessions::SessionManagerBase* session, QObject* parent = nullptr);

    bool getValue() const;

public slots:
    // Writes the setting; every observer of it reports the change.
    void setValue(bool value);

signals:
    void valueChanged(bool value);

private:
    bool toBool(const QVariant& stored) const;

    SettingsValue* m_Value;
    bool m_Default;
};

// One integer user setting whose value travels as text (a key sequence, a number typed in a
// field). A stored value is read back as its text; nothing stored reads as the default's digits.
class SettingsValueInt : public QObject {
    Q_OBJECT
public:
    SettingsValueInt(int userKey, int defaultValue, Sessions::SessionManagerBase* session, QObject* parent = nullptr);

    QString getValue() const;

public slots:
    // Stores the text as a number when it is one, else as it stands.
    void setValue(const QString& value);

signals:
    void valueChanged(const QString& value);

private:
    SettingsValue* m_Value;
};

// Where the user settings report their changes, with the user's data they went to (the stand-in
// core's own wiring; SettingsNotifier reports every kind).
class UserSettingsNotifier : public QObject {
    Q_OBJECT
public:
    static UserSettingsNotifier* instance();
signals:
    void changed(Ulm::Data::UserLocalDataDb* userLocalData, int key);
};

} // namespace Utils
} // namespace Ulm
