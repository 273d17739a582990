#pragma once

#include <QObject>

namespace Providers {
class MediaAudioHelper;
}
namespace Ulm {
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm

namespace Utils {
namespace Menu {
class MenuModel;
}

// The audio device and volume buttons of the call toolbars. This is the part the main window's
// construction uses; the toolbar code fills it.
class CallSettingsToolbarHelper : public QObject {
    Q_OBJECT
public:
    CallSettingsToolbarHelper(Ulm::Sessions::SessionManagerBase* session, Providers::MediaAudioHelper* audioHelper,
                              QObject* parent = nullptr)
        : QObject(parent), m_Session(session), m_AudioHelper(audioHelper)
    {
    }
    Providers::MediaAudioHelper* audioHelper() const { return m_AudioHelper; }
    // Appends the call-settings entries of a menu (audio devices, volume) to the model; the
    // entries come with the call settings menu.
    void addItemsToMenuModel(Menu::MenuModel* model);

signals:
    void callSettingsChanged();
    // The toolbar asks for a settings page (page, section, item).
    void openCallSettings(int page, int section, int item);

private:
    Ulm::Sessions::SessionManagerBase* m_Session;
    Providers::MediaAudioHelper* m_AudioHelper;
};

} // namespace Utils
