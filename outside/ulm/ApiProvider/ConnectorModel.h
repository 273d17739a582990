#pragma once

#include "outside/ulm/ApiProvider/ConnectorData.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

namespace Ulm {
namespace ApiProvider {

// The add-ins (connectors) the core offers, one row each, with the roles "name", "vendor",
// "description", "version", the writable "state" (a ConnectorData::Status) and, under the core's
// role 365, the row's connector object (a QObject*, owned by the model).
class ConnectorModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { NameRole = Qt::UserRole + 1, VendorRole, DescriptionRole, VersionRole, StateRole, ConnectorRole = 365 };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Control surface: the core offers an add-in, or withdraws one.
    // Returns the row's connector object.
    ConnectorData* addConnector(const QString& name, const QString& vendor, const QString& description,
                                const QString& version);
    void removeConnector(int row);

private:
    struct Connector {
        QString name;
        QString vendor;
        QString description;
        QString version;
        ConnectorData* object = nullptr;
    };
    QList<Connector> m_Connectors;
};

} // namespace ApiProvider
} // namespace Ulm
