/*
 * Holds the model that the window lists and drops it when it is destroyed.
 */
#include "ui/pc/libqml/components/SessionDebugWindow.h"

#include "ui/pc/Utils/Checks.h"

namespace QML {

SessionDebugWindow::SessionDebugWindow()
    : Window(false, false, true, nullptr)
{
}

void SessionDebugWindow::setModel(QAbstractItemModel* model)
{
    if (model == m_Model)
        return;
    // Without this, the later destruction of a replaced model would clear its successor.
    if (m_Model)
        QObject::disconnect(m_Model, nullptr, this, nullptr);
    m_Model = model;
    if (m_Model)
        ULM_CONNECT(m_Model, &QObject::destroyed, this, [=]() { setModel(0); });
    emit modelChanged(m_Model);
}

QSize SessionDebugWindow::getMinimumWindowSize() const
{
    return QSize(745, 100);
}

} // namespace QML
