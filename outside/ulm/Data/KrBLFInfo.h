#pragma once

#include <QObject>
#include <QString>

namespace Ulm {
namespace Data {
namespace Call {

// One monitored line of the busy-lamp field: its user and state.
class KrBLFInfo : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    QString userName() const { return m_UserName; }
    void setUserName(const QString& name) { m_UserName = name; }
    int state() const { return m_State; }
    void setState(int state) { m_State = state; }

private:
    QString m_UserName;
    int m_State = 0;
};

} // namespace Call
} // namespace Data
} // namespace Ulm
