/*
 * Drives a window from the model of pending requests. Inserted and removed rows reach
 * modelDataChanged, which counts the unsettled rows and then either hides the window or loads its
 * QML, sizes, places and shows it. Closing records the listed contacts in m_Settled, which later
 * counts leave out, so rows that linger in the model do not bring the window back. The QML must be
 * loaded before a height is worked out, and the height set before the window is centred.
 */
#include "ui/pc/libqml/components/PresenceRequestDialog.h"

#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Application.h"
#include "ui/pc/Utils/Checks.h"

#include <QCoreApplication>
#include <QList>
#include <QScreen>
#include <QTimer>

namespace QML {
namespace {

constexpr int kSettingAlwaysOnTop = 90;
constexpr int kPropertyPresenceRequestSettled = 2;
const char* const kQmlFile = "qrc:/windows/PresenceRequestDialog/PresenceRequestDialog.qml";

} // namespace

PresenceRequestDialog::PresenceRequestDialog(Ulm::Sessions::SessionManagerBase* session, QAbstractItemModel* model,
                                             bool onTop)
    : Window(onTop, false, true, nullptr)
    , m_Model(model)
    , m_Session(session)
{
    setWindowTitle(tr("Availability Request"));
    if (m_Model) {
        ULM_CONNECT(m_Model.data(), &QAbstractItemModel::rowsInserted, this, &PresenceRequestDialog::modelDataChanged);
        ULM_CONNECT(m_Model.data(), &QAbstractItemModel::rowsRemoved, this, &PresenceRequestDialog::modelDataChanged);
        ULM_CONNECT(m_Model.data(), &QAbstractItemModel::dataChanged, this, &PresenceRequestDialog::onDataChanged);
    }
    ULM_CONNECT(this, &QQuickWindow::activeChanged, this, &PresenceRequestDialog::onActiveChanged);
}

// The window's QML (which gives the rows' height) is read when the first request is to be shown:
// most sessions never show the window.
void PresenceRequestDialog::ensureQml()
{
    if (!rootObject())
        loadQML(QLatin1String(kQmlFile), true);
}

PresenceRequestDialog::~PresenceRequestDialog() = default;

// Does not resize the window itself; the new value counts from the next resizeToRows.
void PresenceRequestDialog::setItemHeight(int height)
{
    if (height == m_ItemHeight)
        return;
    m_ItemHeight = height;
    emit itemHeightChanged();
}

void PresenceRequestDialog::setHeightExtraSpacing(int height)
{
    if (height == m_HeightExtraSpacing)
        return;
    m_HeightExtraSpacing = height;
    emit heightExtraSpacingChanged();
}

QSize PresenceRequestDialog::getMinimumWindowSize() const
{
    return QSize(475, 80);
}

void PresenceRequestDialog::prepareToShow()
{
    ensureQml();
    // The stored setting wins when it is true; otherwise the main window's state decides. Both are
    // read at every call, before the visibility test, so a window already on screen follows a
    // change too.
    bool onTop = Ulm::Setting::Settings::applicationSettings().value(kSettingAlwaysOnTop, false).toBool();
    if (!onTop) {
        if (auto* application = qobject_cast<Application*>(QCoreApplication::instance()))
            onTop = application->isWindowAlwaysOnTop();
    }
    setAlwaysOnTop(onTop);
    // A visible window keeps its place, so new rows do not move it back to the centre.
    if (isVisible())
        return;

    auto* application = qobject_cast<Application*>(QCoreApplication::instance());
    QWindow* main = application ? application->mainWindow() : nullptr;
    QScreen* mainScreen = main ? main->screen() : nullptr;
    if (!mainScreen) {
        setPosition(0, 0);
        return;
    }
    setScreen(mainScreen);
    // Centring uses the current size, so callers resize first: with the centre at (960, 540) and a
    // size of 475 x 200 the window goes to (723, 440).
    const QPoint centre = mainScreen->availableGeometry().center();
    setPosition(centre.x() - width() / 2, centre.y() - height() / 2);
}

void PresenceRequestDialog::showAndActivate()
{
    prepareToShow();
    doShowAndActivate(false);
}

// Callers must have checked m_Model. The height covers all listed rows, settled ones included: 3
// rows of 60 with an extra spacing of 20 give 200.
void PresenceRequestDialog::resizeToRows()
{
    ensureQml();
    resize(width(), m_Model->rowCount() * m_ItemHeight + m_HeightExtraSpacing);
}

// Also prunes m_Settled to the contacts still listed, so one whose row went away and later returns
// counts as a new request. With A and B settled and rows A, B and C, the result is 1 and A and B
// stay recorded.
int PresenceRequestDialog::unsettledRows()
{
    QList<QPointer<QObject>> stillListed;
    int unsettled = 0;
    for (int row = 0; row < m_Model->rowCount(); ++row) {
        QObject* object = m_Model->index(row, 0).data(ContactRole).value<QObject*>();
        // The null test matters: a destroyed contact leaves a null entry in m_Settled, which would
        // otherwise match a row without an object.
        if (object && m_Settled.contains(object))
            stillListed << object;
        else
            ++unsettled;
    }
    m_Settled = stillListed;
    return unsettled;
}

void PresenceRequestDialog::modelDataChanged()
{
    if (!m_Model)
        return;
    // m_Closing is tested first, so while handleClose runs the rows are not counted and m_Settled
    // is not pruned.
    if (m_Closing || unsettledRows() == 0) {
        hide();
        return;
    }
    resizeToRows();
    prepareToShow();
    doShowAndActivate(false);
}

// Only adjusts the height: a change inside an existing row never shows a hidden window.
void PresenceRequestDialog::onDataChanged()
{
    if (m_Model && m_Model->rowCount() > 0)
        resizeToRows();
}

// Leaves the row alone; the window follows when the model removes it. A null or an object of
// another type is ignored.
void PresenceRequestDialog::add(QObject* c)
{
    auto* contact = qobject_cast<Ulm::Contacts::IContact*>(c);
    if (!contact)
        return;
    contact->setTemporary(false);
    contact->acceptPresenceRequest();
    contact->subscribe();
}

void PresenceRequestDialog::decline(QObject* c)
{
    if (auto* contact = qobject_cast<Ulm::Contacts::IContact*>(c))
        contact->unsubscribe();
}

bool PresenceRequestDialog::handleClose()
{
    // Setting the property below may remove rows at once and re-enter modelDataChanged; the flag
    // makes that call hide the window instead of showing it for the rows still left.
    m_Closing = true;
    // The contacts of the requests pending now, each settled once: the core removes their rows
    // when it gets to them, at once or later, and a row it keeps is not asked again.
    QList<QPointer<Ulm::Contacts::IContact>> pending;
    if (m_Model) {
        for (int row = 0; row < m_Model->rowCount(); ++row) {
            QObject* object = m_Model->index(row, 0).data(ContactRole).value<QObject*>();
            auto* contact = qobject_cast<Ulm::Contacts::IContact*>(object);
            if (!contact) {
                ULM_CHECK(false);
                break;
            }
            pending << contact;
        }
    }
    // Recorded before any contact is told, and in a loop over the collected list, not the model,
    // whose rows may shift meanwhile.
    for (const QPointer<Ulm::Contacts::IContact>& contact : pending)
        m_Settled << contact.data();
    for (const QPointer<Ulm::Contacts::IContact>& contact : pending) {
        // Settling one contact may destroy another, which its QPointer then shows as null.
        if (contact)
            contact->setPropertyValue(kPropertyPresenceRequestSettled, true);
    }
    m_Closing = false;
    return false;
}

bool PresenceRequestDialog::event(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        setWindowTitle(tr("Availability Request"));
    if (e->type() == QEvent::Close)
        hide();
    // The base class gets every event, also those acted on above.
    const bool handled = Window::event(e);
    // A window manager that maps the window may answer with the size of an earlier request when
    // rows arrived while it was being shown: once shown, the window asks for its rows' height again.
    if (e->type() == QEvent::Expose && isExposed() && m_Model && m_Model->rowCount() > 0
        && height() != m_Model->rowCount() * m_ItemHeight + m_HeightExtraSpacing)
        QTimer::singleShot(0, this, [this] {
            if (m_Model && m_Model->rowCount() > 0 && isVisible())
                resizeToRows();
        });
    return handled;
}

} // namespace QML
