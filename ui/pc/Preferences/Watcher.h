#pragma once

#include <QObject>

namespace Preferences {

// The program-wide news that stored settings changed: preferencesChanged(true) at most once per
// turn of the event loop, however many settings were written in it.
class Watcher : public QObject {
    Q_OBJECT
public:
    // A new watcher with the parent, listening to the core's settings notifier. The program makes
    // one and keeps it.
    static Watcher* Instance(QObject* parent = nullptr);
    ~Watcher() override;

signals:
    void preferencesChanged(bool changedByUser);
    void dynamicProfileEnabled();

protected slots:
    virtual void changed() = 0;
    virtual void qualityDetectionEnabled() = 0;

protected:
    explicit Watcher(QObject* parent);
};

class WatcherImpl : public Watcher {
    Q_OBJECT
public:
    explicit WatcherImpl(QObject* parent);

signals:
    void scheduleChanged();

protected slots:
    void qualityDetectionEnabled() override;
    void changed() override;

private slots:
    void scheduledChange();

private:
    bool m_ChangePending = true;
};

} // namespace Preferences
