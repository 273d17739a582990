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
    int meetingType() const { return m_Type; }
    void setMeetingType(int type) { m_Type = type; }
    QString meetingName() const { return m_Name; }
    void setMeetingName(const QString& name) { m_Name = name; }
    QString meetingUrl() const { return m_Url; }
    void setMeetingUrl(const QString& url) { m_Url = url; }
    QString meetingGreeting() const { return m_Greeting; }
    void setMeetingGreeting(const QString& greeting) { m_Greeting = greeting; }
    int customMeetingIndex() const { return m_CustomIndex; }
    void setCustomMeetingIndex(int index) { m_CustomIndex = index; }
    qint64 meetingTimestamp() const { return m_Timestamp; }
    void setMeetingTimestamp(qint64 timestamp) { m_Timestamp = timestamp; }

private:
    int m_Type = 0;
    QString m_Name;
    QString m_Url;
    QString m_Greeting;
    int m_CustomIndex = 0;
    qint64 m_Timestamp = 0;
};

} // namespace Call
} // namespace Data
} // namespace Ulm
