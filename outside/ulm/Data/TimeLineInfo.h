#pragma once

#include <QObject>
#include <QString>

namespace Ulm {
namespace Data {
namespace Call {

// One voicemail of the list the session sends after a synchronisation.
class TimeLineInfo : public QObject {
    Q_OBJECT
public:
    explicit TimeLineInfo(const QString& id = QString(), QObject* parent = nullptr) : QObject(parent), m_Id(id) {}
    QString id() const { return m_Id; }

private:
    QString m_Id;
};

// A meeting record of the user (personal room or a custom meeting).
class KrwMeetingInfo : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

} // namespace Call
} // namespace Data
} // namespace Ulm
