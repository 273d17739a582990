#pragma once

#include <QObject>

namespace Ulm {
namespace Data {
class UserLocalDataDb;
}
namespace Utils {

// Reports changes of the user's settings that the core acts on. One per session, reachable
// through Instance() from construction until Destroy().
class UserSettingChangeHelper : public QObject {
    Q_OBJECT
public:
    explicit UserSettingChangeHelper(Data::UserLocalDataDb* db);
    ~UserSettingChangeHelper() override;

    static UserSettingChangeHelper* Instance();
    static void Destroy();

signals:
    void contactSortOrderChanged();
};

// Whether the voicemail service is on for the user.
class VoiceMailNumberHelper : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool isVoiceMailEnabled() const { return m_Enabled; }
    void setVoiceMailEnabled(bool enabled) { if (enabled != m_Enabled) { m_Enabled = enabled; emit voiceMailEnabledChanged(enabled); } }
signals:
    void voiceMailEnabledChanged(bool enabled);

private:
    bool m_Enabled = false;
};

} // namespace Utils
} // namespace Ulm
