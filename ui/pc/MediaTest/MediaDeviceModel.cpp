/*
 * Stores a device's description once, at construction; the parent object owns the device from then
 * on.
 */
#include "ui/pc/MediaTest/MediaDeviceModel.h"

MediaDeviceModel::MediaDeviceModel(const QString& guid, const QString& friendlyName, Type type, bool isCapture,
                                   const QStringList& formats, QObject* parent)
    : QObject(parent)
    , m_Guid(guid)
    , m_FriendlyName(friendlyName)
    , m_Type(type)
    , m_IsCapture(isCapture)
    , m_Formats(formats)
{
}
