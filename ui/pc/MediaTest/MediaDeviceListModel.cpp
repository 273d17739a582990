/*
 * Lists the media platform's devices as rows for QML and stores the chosen one in the platform's
 * global configuration. update() builds a fresh set of device objects and swaps it in within a
 * model reset; the rows run cameras first, then audio inputs, then audio outputs. A row number
 * holds only until the next update, and so does a device pointer taken from get().
 */
#include "ui/pc/MediaTest/MediaDeviceListModel.h"

#include "outside/ulm/Pem/Pem.h"
#include "ui/pc/MediaTest/MediaDeviceModel.h"

namespace {

QString text(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size()));
}

} // namespace

MediaDeviceListModel::MediaDeviceListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

MediaDeviceListModel::~MediaDeviceListModel() = default;

int MediaDeviceListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : m_Devices.size();
}

QVariant MediaDeviceListModel::data(const QModelIndex& index, int role) const
{
    if (role != InfoRole || !index.isValid() || index.row() >= m_Devices.size())
        return QVariant();
    // Wrapped as a QObject pointer, so that QML can read the device's properties through the
    // "info" role.
    return QVariant::fromValue<QObject*>(m_Devices.at(index.row()));
}

QHash<int, QByteArray> MediaDeviceListModel::roleNames() const
{
    return {{InfoRole, "info"}};
}

MediaDeviceModel* MediaDeviceListModel::get(int idx) const
{
    // QML may pass -1 for "nothing selected"; that and a row past the end give null.
    return idx >= 0 && idx < m_Devices.size() ? m_Devices.at(idx) : nullptr;
}

void MediaDeviceListModel::setActiveDevice(int idx)
{
    MediaDeviceModel* device = get(idx);
    if (!device)
        return;
    // A named copy keeps the bytes alive while globalSet reads the pointer from constData().
    const QByteArray guid = device->guid().toUtf8();
    // A capture device sets the camera or microphone key by its type, and an audio device that
    // does not capture sets the speaker key. Any other combination changes nothing.
    if (device->isCapture())
        Pem::Config::globalSet(device->type() == MediaDeviceModel::Video ? "VideoIn2.DeviceId" : "WaveIn.DeviceId",
                               guid.constData());
    else if (device->type() == MediaDeviceModel::Audio)
        Pem::Config::globalSet("WaveOut.DeviceId", guid.constData());
}

void MediaDeviceListModel::update()
{
    Pem::Array cameras;
    Pem::Array inputs;
    Pem::Array outputs;
    Pem::MFCameraEnumerator::enumerateVideoIn(cameras);
    Pem::WASAPIDeviceEnumerator::enumerateWaveIn(inputs);
    Pem::WASAPIDeviceEnumerator::enumerateWaveOut(outputs);

    QList<MediaDeviceModel*> devices;
    for (const Pem::CaptureDeviceInfo& camera : cameras) {
        QStringList formats;
        for (const Pem::VideoCaps& caps : camera.caps)
            formats << QStringLiteral("%1 %2x%3@%4")
                           .arg(text(caps.fourcc.as_string()))
                           .arg(caps.width)
                           .arg(caps.height)
                           .arg(caps.fps, 0, 'g', 6);
        // The model as parent frees the devices at its end, and keeps QML's engine from claiming
        // an object returned by get().
        devices << new MediaDeviceModel(text(camera.id), text(camera.name), MediaDeviceModel::Video, true, formats,
                                        this);
    }
    for (const Pem::CaptureDeviceInfo& input : inputs) {
        QStringList formats;
        for (const Pem::AudioFormat& format : input.formats)
            formats << QStringLiteral("%1/%2 sampleSize:%3").arg(format.first).arg(format.second).arg(format.third);
        devices << new MediaDeviceModel(text(input.id), text(input.name), MediaDeviceModel::Audio, true, formats, this);
    }
    for (const Pem::CaptureDeviceInfo& output : outputs)
        devices << new MediaDeviceModel(text(output.id), text(output.name), MediaDeviceModel::Audio, false, {}, this);

    // Rows change only between begin and end, as views require. The old devices are deleted after
    // the reset, when views have been told to let go of their rows.
    beginResetModel();
    const QList<MediaDeviceModel*> old = m_Devices;
    m_Devices = devices;
    endResetModel();
    qDeleteAll(old);
}
