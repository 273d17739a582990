#pragma once

#include <QObject>
#include <QPointer>

#include <QAbstractItemModel>
class QWindow;

namespace QML {

// Tells the user which programs connected through the connector interface. It lives from the
// first session whose connector has a model until the program ends, and shows that model.
class ConnectorNotification : public QObject {
    Q_OBJECT
public:
    ConnectorNotification(QAbstractItemModel* model, QWindow* parentWindow);

    QAbstractItemModel* model() const { return m_Model; }

private:
    QPointer<QAbstractItemModel> m_Model;
};

} // namespace QML
