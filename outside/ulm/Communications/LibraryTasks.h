#pragma once

#include <QObject>
#include <QThreadPool>

#include <functional>

namespace Ulm {
namespace Communications {

// A handler's waits on a library client's futures, run off the GUI thread: a library's exception
// ends in the log under the library's name. The handler waits for them before its client goes.
class LibraryTasks {
public:
    explicit LibraryTasks(const char* library) : m_Library(library) { m_Pool.setMaxThreadCount(2); }

    void run(std::function<void()> work);
    void waitForDone() { m_Pool.waitForDone(); }
    // Runs the work on the context's thread 100 ms after the first of a burst of calls (the
    // events of one synchronisation), once.
    void coalesce(QObject* context, std::function<void()> work);

private:
    const char* m_Library;
    bool m_Pending = false;
    QThreadPool m_Pool;
};

} // namespace Communications
} // namespace Ulm
