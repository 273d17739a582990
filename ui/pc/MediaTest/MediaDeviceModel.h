/*
 * Describes a device as a read-only object for QML. The values never change after construction,
 * which is what lets the properties be CONSTANT and go without change signals; a changed device
 * needs a new object.
 */
#pragma once

#include <QObject>
#include <QStringList>

// One audio or video device of the media test screen.
class MediaDeviceModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString guid READ guid CONSTANT)
    Q_PROPERTY(QString friendlyName READ friendlyName CONSTANT)
    Q_PROPERTY(Type type READ type CONSTANT)
    Q_PROPERTY(bool isCapture READ isCapture CONSTANT)
    Q_PROPERTY(QStringList formats READ formats CONSTANT)
public:
    // Together with isCapture this tells the kinds apart: Audio with true is an input, Audio with
    // false an output.
    enum Type : int { Audio = 0, Video = 1 };
    Q_ENUM(Type)

    MediaDeviceModel(const QString& guid, const QString& friendlyName, Type type, bool isCapture,
                     const QStringList& formats, QObject* parent);

    QString guid() const { return m_Guid; }
    QString friendlyName() const { return m_FriendlyName; }
    Type type() const { return m_Type; }
    bool isCapture() const { return m_IsCapture; }
    QStringList formats() const { return m_Formats; }

private:
    QString m_Guid;
    QString m_FriendlyName;
    Type m_Type;
    bool m_IsCapture;
    QStringList m_Formats;
};
