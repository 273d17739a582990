#pragma once

#include "ui/pc/Settings/SettingsConfig.h"

#include <QObject>
#include <QString>

namespace Utils {
namespace Settings {

class SettingsPageType {
    Q_GADGET
public:
    enum Value { General = 0, Media = 1, IncomingCalls = 2, Voicemail = 4 };
    Q_ENUM(Value)
};

// One page of the settings view. Only what the sign-in window needs exists yet: its type, its
// configuration and its help context.
class SettingsPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(int pageType READ pageType CONSTANT)
public:
    SettingsPage(SettingsPageType::Value type, const SettingsConfig& config, bool noAuthService,
                 QObject* parent = nullptr);

    int pageType() const { return m_Type; }
    const SettingsConfig& config() const { return m_Config; }
    bool noAuthService() const { return m_NoAuthService; }
    // The help id of the focused item, else of the page type.
    QString getHelpContext() const;

signals:
    void sectionsChanged();

private:
    SettingsPageType::Value m_Type;
    SettingsConfig m_Config;
    bool m_NoAuthService = false;
};

} // namespace Settings
} // namespace Utils
