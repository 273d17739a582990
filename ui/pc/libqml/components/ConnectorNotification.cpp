#include "ui/pc/libqml/components/ConnectorNotification.h"

#include <QAbstractItemModel>

namespace QML {

ConnectorNotification::ConnectorNotification(QAbstractItemModel* model, QWindow*) : m_Model(model)
{
}

} // namespace QML
