#pragma once

#include <QObject>

namespace Preferences {

// Tells the program's parts that the user changed preferences. One instance per process.
class Watcher : public QObject {
    Q_OBJECT
public:
    // The instance, made with the parent at the first call.
    static Watcher* Instance(QObject* parent = nullptr);
    ~Watcher() override;

signals:
    void preferencesChanged(bool fromUser);

private:
    explicit Watcher(QObject* parent);
};

} // namespace Preferences
