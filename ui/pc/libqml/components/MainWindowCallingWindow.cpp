// What the calling window reads of the main window: the core's active communications, the edges
// of the main window it opens beside, the check of a typed transfer number and the on-hold hint.
#include "ui/pc/libqml/components/MainWindow.h"

// The members' own classes, which the window's guarded pointers need complete.
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "ui/pc/Utils/ActiveSelectionHandler.h"
#include "ui/pc/Utils/Search/SearchManager.h"
#include "ui/pc/Utils/TimelineSelectionHandler.h"
#include "ui/pc/Utils/ToastPlacement.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"

#include "outside/ulm/Models/ActiveCommsModel.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/PhoneNumberParser.h"
#include "ui/pc/Providers/ProviderFactory.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include "ui/pc/Utils/CommunicationSessionUiHelper.h"

namespace QML {

QAbstractItemModel* MainWindow::activeCommsModelItem() const
{
    return m_ActiveCommsModel;
}

bool MainWindow::hasActiveCommunications() const
{
    return m_ActiveCommsModel && m_ActiveCommsModel->rowCount() > 0;
}

QAbstractItemModel* MainWindow::activeCommsFilterItem() const
{
    return m_ActiveCommsFilter;
}

QObject* MainWindow::commsSessionUiHelper() const
{
    return m_Factory ? m_Factory->getSessionUiHelper() : nullptr;
}

int MainWindow::krwGetWindowRight()
{
    return x() + width();
}

int MainWindow::krwGetWindowTop()
{
    return y();
}

bool MainWindow::isValidPhoneNumber(QString number)
{
    return Ulm::Utils::PhoneNumberParser::isValidPhoneNumber(
        Ulm::Utils::PhoneNumberParser::normalizePhoneNumber(number));
}

void MainWindow::saveOnHoldInfoShown()
{
    m_CanShowOnHoldInfo = false;
    Ulm::Setting::Settings::setKrwOnHoldInfoShown(true, userData());
    emit canShowOnHoldInfoChanged();
}

QPoint MainWindow::chatToastOrigin(int width, int height) const
{
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // The program's own windows that show, but not the toasts themselves.
    QList<QRect> windows;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible() || window->screen() != screen || window->objectName() == QLatin1String("chatToast"))
            continue;
        windows << window->frameGeometry();
    }
    return Utils::toastStackOrigin(screen->availableGeometry(), windows, QSize(width, height));
}

} // namespace QML
