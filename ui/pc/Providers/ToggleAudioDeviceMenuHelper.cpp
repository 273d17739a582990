/*
 * Builds a checkable menu with a headset and a speaker item on first request and keeps their check
 * marks in step with the audio helper. A click travels from the item to the helper, whose change
 * signal comes back to set both items. That round trip ends because each handler compares the
 * state before it sets anything.
 */
#include "ui/pc/Providers/ToggleAudioDeviceMenuHelper.h"

#include "ui/pc/Providers/MediaAudioHelper.h"
#include "ui/pc/Utils/AggregationEnabler.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/LanguageChangeHelper.h"
#include "ui/pc/Utils/Menu/MenuItem.h"
#include "ui/pc/Utils/Menu/MenuModel.h"

#include <QEvent>

namespace Providers {

ToggleAudioDeviceMenuHelper::ToggleAudioDeviceMenuHelper(bool setTitle, MediaAudioHelper* audioHelper,
                                                         QObject* parent)
    : QObject(parent), m_SetTitle(setTitle), m_AudioHelper(audioHelper), m_Enabler(new Utils::AggregationEnabler(this))
{
    // Not a widget: the language change reaches the helper through the subscription.
    Utils::LanguageChangeHelper::Subscribe(this);
}

Utils::Menu::MenuItem* ToggleAudioDeviceMenuHelper::getCreateToggleAudioDeviceMenu()
{
    if (m_Menu)
        return m_Menu;
    m_Menu = new Utils::Menu::MenuItem(QString(), this, Utils::MenuBar::WindowContext::EAllContexts);
    m_Menu->setIsCheckable(true);
    // Menu and items join the same enabler, so they are enabled and disabled together.
    m_Enabler->aggregate(m_Menu->getAggregator());
    auto* model = new Utils::Menu::MenuModel(m_Menu, m_Menu->windowContext());
    m_Menu->setMenuModel(model);
    const auto makeItem = [this, model] {
        auto* item = new Utils::Menu::MenuItem(QString(), model, model->windowContext());
        item->setIsCheckable(true);
        // Also fires when code sets the check mark, so audioDeviceClicked() runs for changes made
        // by selectedDeviceChanged() too.
        ULM_CONNECT(item, &Utils::Menu::MenuItem::isCheckedChanged, this,
                    [this, item] { audioDeviceClicked(item, item->isChecked()); });
        m_Enabler->aggregate(item->getAggregator());
        model->addMenuItem(item, -1);
        return item;
    };
    m_HeadsetItem = makeItem();
    m_SpeakerItem = makeItem();
    // Needs both items in place, since setTexts() tests only m_Menu before using them.
    setTexts();
    const bool headset = m_AudioHelper && m_AudioHelper->usingHeadset();
    selectedDeviceChanged(headset);
    ULM_CONNECT(m_AudioHelper, &MediaAudioHelper::usingHeadsetChanged, this,
                &ToggleAudioDeviceMenuHelper::selectedDeviceChanged);
    return m_Menu;
}

bool ToggleAudioDeviceMenuHelper::event(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        setTexts();
    return QObject::event(e);
}

void ToggleAudioDeviceMenuHelper::setTexts()
{
    if (!m_Menu)
        return;
    const QString title = m_SetTitle ? tr("Set Audio Device") : tr("Audio Device");
    if (m_Menu->text() != title)
        m_Menu->setText(title);
    if (m_HeadsetItem->text() != tr("Headset"))
        m_HeadsetItem->setText(tr("Headset"));
    if (m_SpeakerItem->text() != tr("Speakers"))
        m_SpeakerItem->setText(tr("Speakers"));
}

// Choosing Headset while the speakers are in use switches the helper, whose signal then unchecks
// the speaker item and calls this again with false. By then usingHeadset() must already return
// true, or the speaker item would be checked again.
void ToggleAudioDeviceMenuHelper::audioDeviceClicked(Utils::Menu::MenuItem* item, bool isChecked)
{
    if (!m_AudioHelper)
        return;
    const bool headset = m_AudioHelper->usingHeadset();
    if (isChecked) {
        if (item == m_HeadsetItem && !headset)
            m_AudioHelper->setIsUsingHeadset(true);
        else if (item == m_SpeakerItem && headset)
            m_AudioHelper->setIsUsingHeadset(false);
        return;
    }
    // The item of the device in use stays checked: one of the two always is.
    if ((item == m_HeadsetItem && headset) || (item == m_SpeakerItem && !headset))
        item->setIsChecked(true);
}

void ToggleAudioDeviceMenuHelper::selectedDeviceChanged(bool isUsingHeadset)
{
    if (m_HeadsetItem && m_HeadsetItem->isChecked() != isUsingHeadset)
        m_HeadsetItem->setIsChecked(isUsingHeadset);
    // The speaker item mirrors the flag, so being equal to it means being wrong.
    if (m_SpeakerItem && m_SpeakerItem->isChecked() == isUsingHeadset)
        m_SpeakerItem->setIsChecked(!isUsingHeadset);
}

} // namespace Providers
