#pragma once

#include "outside/ulm/Setting/SettingKey.h"
#include "ui/pc/Utils/Settings/SettingsEnums.h"

#include <QObject>
#include <QStringList>

namespace Ulm {
namespace Data {
class UserLocalDataDb;
}
namespace Services {
class CallSettingsObject;
}
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm

namespace Utils {
namespace Settings {

class SettingsConfig;
class SettingsItem;
class SettingsSection;

// The base of every page handler: the object that knows what one settings page holds. Its page
// asks it to fill each section and tells it when the page becomes (or stops being) the active
// one; its items ask it for every text by text id.
class PageContentProvider : public QObject {
    Q_OBJECT
public:
    explicit PageContentProvider(QObject* parent);
    ~PageContentProvider() override;

    virtual void setActive(bool active);
    // Fills the section with items (parent as their QObject parent, this handler as their
    // provider); a section left empty is dropped by the page.
    virtual void populateSection(SettingsSection* section, const SettingsConfig& config, QObject* parent) = 0;
    virtual QString getDescriptionText(const SettingsItem& item, bool silent) = 0;
    virtual QString getInactiveText(const SettingsItem& item);
    virtual QString getErrorText(const SettingsItem& item, bool silent) = 0;
    virtual QString getText(const SettingsItem& item, bool silent) = 0;
    virtual bool setText(const SettingsItem& item, const QString& text) = 0;
    virtual bool setIndex(const SettingsItem& item, int index);
    virtual QStringList getValues(const SettingsItem& item, bool silent) = 0;
    // The code of a language given by its display text; handlers without languages have none.
    virtual QString getLanguageCode(const QString& displayText);
    virtual bool getActive() const;

    // Logs a text id the calling operation has no text for, unless condition holds:
    // "<signature> Using text id: Value::<key>".
    void textIdAssertion(bool condition, const char* signature, SettingsItemTextId::Value textId);

    // Reading stored values whose type may be wrong (the store is a file anyone can edit): a value
    // that is no boolean ("true"/"false"/"1"/"0" or a bool) or no number reads as the default.
    static bool storedBool(const QVariant& stored, bool defaultValue);
    static int storedInt(const QVariant& stored, int defaultValue);

protected:
    // Binds an on/off item both ways to a stored boolean: the item shows the stored value, follows
    // every later write of the key and stores each change it makes. inverted shows the opposite
    // of the stored value (an ask-before setting shown as its opposite).
    void bindSwitch(SettingsItem* item, const Ulm::Setting::SettingKey& key, bool defaultValue,
                    Ulm::Data::UserLocalDataDb* userData, bool inverted = false);
    // Binds an item's value text both ways to a stored user number.
    void bindNumber(SettingsItem* item, int userKey, int defaultValue, Ulm::Sessions::SessionManagerBase* session);
    // Binds an on/off item both ways to a server-side call service: on follows the service's
    // active state, waiting its pending requests, and the error text id errorId is shown while
    // the service reports an error whose code errorIsSet accepts.
    void bindService(SettingsItem* item, Ulm::Services::CallSettingsObject* service, SettingsItemTextId::Value errorId,
                     bool (*errorIsSet)(int code));
    // Binds a switch to a call service's active state: the user's toggle is passed on as a
    // request; the service's state (now, a later change, the revert after a failed request) only
    // moves the switch. showNow false leaves the switch as it is until the service's next change.
    void bindServiceSwitch(SettingsItem* item, Ulm::Services::CallSettingsObject* service, bool showNow = true);
    // The text of a service's error: its text, a line break and "Error Code: <code>".
    static QString serviceErrorText(const Ulm::Services::CallSettingsObject* service);

private:
    bool m_Active = false;
};

} // namespace Settings
} // namespace Utils
