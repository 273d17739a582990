#pragma once

#include <QAbstractListModel>
#include <QList>

class MediaDeviceModel;

// The machine's cameras, audio inputs and audio outputs as the media platform lists them; each
// row's role "info" holds its device object.
class MediaDeviceListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles { InfoRole = Qt::UserRole + 1 };

    explicit MediaDeviceListModel(QObject* parent = nullptr);
    ~MediaDeviceListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The device at the row, or null.
    Q_INVOKABLE MediaDeviceModel* get(int idx) const;
    // Makes the device the platform's active camera, microphone or speaker.
    Q_INVOKABLE void setActiveDevice(int idx);

signals:
    void deviceChanged();

public slots:
    void update();

private:
    QList<MediaDeviceModel*> m_Devices;
};
