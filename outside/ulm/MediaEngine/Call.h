#pragma once

#include <QObject>

namespace Ulm {
namespace MediaEngine {

// One call of the stand-in core: its id, state and media type. Nothing is sent anywhere; the
// session script and tests move it through its states.
class Call : public QObject {
    Q_OBJECT
    Q_PROPERTY(int callId READ getId CONSTANT)
    Q_PROPERTY(int state READ getState NOTIFY stateChanged)
    Q_PROPERTY(int type READ getType NOTIFY typeChanged)
public:
    // Media types: 0 audio, 1 video, 4 video with a share; others are the core's.
    enum Type { Audio = 0, Video = 1, VideoShare = 4 };

    explicit Call(int id, int type = Audio, QObject* parent = nullptr) : QObject(parent), m_Id(id), m_Type(type) {}

    int getId() const { return m_Id; }
    int getState() const { return m_State; }
    int getType() const { return m_Type; }
    bool isExecutiveCall() const { return m_Executive; }
    // Whether an ongoing call is still attached to the session's window when its state changes
    // without a new call bit.
    bool isAttachedToWindow() const { return m_AttachedToWindow; }

    // Control surface.
    void setState(int state)
    {
        if (state == m_State)
            return;
        m_State = state;
        emit stateChanged(state);
    }
    void setType(int type)
    {
        if (type == m_Type)
            return;
        m_Type = type;
        emit typeChanged();
    }
    void setExecutiveCall(bool executive) { m_Executive = executive; }
    void setAttachedToWindow(bool attached) { m_AttachedToWindow = attached; }
    void open() { emit opened(); }
    void close() { emit closed(); }

signals:
    void stateChanged(int state);
    void typeChanged();
    void opened();
    void closed();

private:
    int m_Id;
    int m_Type;
    int m_State = 0;
    bool m_Executive = false;
    bool m_AttachedToWindow = false;
};

} // namespace MediaEngine
} // namespace Ulm
