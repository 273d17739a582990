#pragma once

#include <QHash>
#include <QMutex>
#include <QVariant>

namespace Ulm {
namespace Setting {

// The core's settings of the application kind: values by numeric key, kept in memory. Tests set
// and clear values directly.
class ApplicationSettings {
public:
    QVariant value(int key, const QVariant& defaultValue = QVariant()) const;
    void setValue(int key, const QVariant& value);
    bool contains(int key) const;
    void remove(int key);
    void clear();

private:
    mutable QMutex m_Mutex;
    QHash<int, QVariant> m_Values;
};

} // namespace Setting
} // namespace Ulm
