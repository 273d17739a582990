#pragma once

#include <QObject>
#include <QPointer>

namespace Utils {
class AggregationEnabler;
namespace Menu {
class MenuItem;
}
} // namespace Utils

namespace Providers {

class MediaAudioHelper;

// A small menu with the two radio-like items "Headset" and "Speakers", bound to the session's
// media audio helper.
class ToggleAudioDeviceMenuHelper : public QObject {
    Q_OBJECT
public:
    ToggleAudioDeviceMenuHelper(bool setTitle, MediaAudioHelper* audioHelper, QObject* parent);

    // Built on the first call; later calls return the same item.
    Utils::Menu::MenuItem* getCreateToggleAudioDeviceMenu();
    Utils::Menu::MenuItem* headsetItem() const { return m_HeadsetItem; }
    Utils::Menu::MenuItem* speakerItem() const { return m_SpeakerItem; }

protected:
    bool event(QEvent* e) override;

private slots:
    void audioDeviceClicked(Utils::Menu::MenuItem* item, bool isChecked);
    void selectedDeviceChanged(bool isUsingHeadset);

private:
    void setTexts();

    bool m_SetTitle;
    QPointer<MediaAudioHelper> m_AudioHelper;
    Utils::Menu::MenuItem* m_Menu = nullptr;
    Utils::Menu::MenuItem* m_HeadsetItem = nullptr;
    Utils::Menu::MenuItem* m_SpeakerItem = nullptr;
    Utils::AggregationEnabler* m_Enabler;
};

} // namespace Providers
