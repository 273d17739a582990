/*
 * Keeps a height override and a section-visibility flag for the window, and passes avatar removal
 * and name building on to the own contact and the name helper. The two setters compare before
 * storing, so their signals go out only for a new value.
 */
#include "ui/pc/libqml/components/MainWindow.h"
#include "outside/ulm/Actions/Provider.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/Utils/Settings/SettingsModel.h"
#include "ui/pc/Utils/Settings/SettingsPage.h"
#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/KrwProvision/krw_util.h"

namespace QML {

int MainWindow::mainWindowHeight() const
{
    // A negative stored height means none was set; a stored 0 is returned as 0.
    return m_MainWindowHeight >= 0 ? m_MainWindowHeight : height();
}

void MainWindow::setMainWindowHeight(int height)
{
    if (height == m_MainWindowHeight)
        return;
    m_MainWindowHeight = height;
    emit mainWindowHeightChanged();
}

void MainWindow::setVisibleToGeneralSettingSections(bool visible)
{
    // The General page's calling-window section goes while the profile editor is open.
    if (m_SettingsModel && m_SettingsModel->activePageType() == Utils::Settings::SettingsPageType::General)
        if (auto* page = qobject_cast<Utils::Settings::SettingsPage*>(m_SettingsModel->activePage()))
            page->setSectionVisible(Utils::Settings::SettingsSectionType::CallingWindow, visible);
    // This test comes after the page update, so an unchanged flag still reaches a General page
    // opened since.
    if (m_GeneralSettingSectionsVisible == visible)
        return;
    m_GeneralSettingSectionsVisible = visible;
    emit generalSettingSectionsVisibleChanged();
}

void MainWindow::removeUserAvatar()
{
    // The core removes the own contact's picture when it is handed this text.
    if (auto* own = qobject_cast<Ulm::Contacts::IContact*>(ownContact())) {
        own->storeAvatarPath(QStringLiteral("REMOVED"));
        emit own->changed();
    }
}

QString MainWindow::getDisplayName(QString namePrefix, QString firstName, QString middleName, QString lastName,
                                   QString nameSuffix)
{
    // The order is prefix, first, middle, last, suffix; all are strings, so a swap would compile.
    return Ulm::KrwProvision::krw_util::getDisplayName(namePrefix, firstName, middleName, lastName, nameSuffix);
}

} // namespace QML
