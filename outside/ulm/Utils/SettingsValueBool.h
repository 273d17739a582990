#pragma once

#include <QObject>

namespace Ulm {
namespace Data {
class UserLocalDataDb;
}
namespace Utils {

// Reports every change of one boolean user setting, from wherever it comes.
class SettingsValueBool : public QObject {
    Q_OBJECT
public:
    SettingsValueBool(int key, bool defaultValue, Data::UserLocalDataDb* userLocalData, QObject* parent = nullptr);

    bool getValue() const;
    // Writes the setting; every observer of it reports the change.
    void setValue(bool value);

signals:
    void valueChanged(bool value);

private:
    int m_Key;
    bool m_Default;
    Data::UserLocalDataDb* m_UserLocalData;
};

// Where the user settings report their changes (the stand-in core's own wiring).
class UserSettingsNotifier : public QObject {
    Q_OBJECT
public:
    static UserSettingsNotifier* instance();
signals:
    void changed(Ulm::Data::UserLocalDataDb* userLocalData, int key);
};

} // namespace Utils
} // namespace Ulm
