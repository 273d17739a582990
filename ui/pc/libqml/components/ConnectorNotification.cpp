#include "ui/pc/libqml/components/ConnectorNotification.h"

#include "outside/hx2/TraceScope.h"
#include "ui/pc/Utils/Checks.h"

#include <QAbstractItemModel>
#include <QEvent>

namespace QML {
namespace {

const char* const kQmlFile = "qrc:/windows/ConnectorNotification/ConnectorList.qml";

} // namespace

ConnectorNotification::ConnectorNotification(QAbstractItemModel* model, QWindow*)
    : Window(true, false, true, nullptr)
    , m_Model(model)
{
    if (m_Model) {
        ULM_CONNECT(m_Model.data(), &QAbstractItemModel::rowsInserted, this, &ConnectorNotification::onModelChanged);
        ULM_CONNECT(m_Model.data(), &QAbstractItemModel::rowsRemoved, this, &ConnectorNotification::onModelChanged);
    }
    setFlags(flags() & ~Qt::WindowMinimizeButtonHint);
    setWindowTitle(tr("New Add-ins"));
    // The list's QML is read when there is an add-in to offer: most sessions never show it.
    onModelChanged();
}

QSize ConnectorNotification::getMinimumWindowSize() const
{
    return QSize(640, 160);
}

QSize ConnectorNotification::getMaximumWindowSize() const
{
    return QSize(640, 1024);
}

bool ConnectorNotification::handleClose()
{
    hide();
    return false;
}

void ConnectorNotification::onModelChanged()
{
    Hx::TraceScope trace("AppLogger", "QML::ConnectorNotification::onModelChanged");
    const int rows = m_Model ? m_Model->rowCount() : 0;
    if (rows <= 0) {
        hide();
        return;
    }
    if (!rootObject() && !::Ulm::checkFailed(loadQML(QLatin1String(kQmlFile), false),
                                             "loadQML(\"qrc:/windows/ConnectorNotification/ConnectorList.qml\")"))
        return;
    doShowAndActivate(false);
}

bool ConnectorNotification::event(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        setWindowTitle(tr("New Add-ins"));
    return Window::event(e);
}

} // namespace QML
