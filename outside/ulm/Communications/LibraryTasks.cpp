/*
 * Runs blocking work on a thread pool, logging whatever it throws because an exception must not
 * leave a pool task, and folds bursts of calls into one delayed run.
 */
#include "outside/ulm/Communications/LibraryTasks.h"

#include "outside/ulm/LoggingCategories.h"

#include <QTimer>

#include <exception>

namespace Ulm {
namespace Communications {

void LibraryTasks::run(std::function<void()> work)
{
    const char* library = m_Library;
    m_Pool.start([work, library] {
        try {
            work();
        } catch (const std::exception& e) {
            qCWarning(appUi).noquote() << library << e.what();
        } catch (...) {
            qCWarning(appUi).noquote() << library << "unknown failure";
        }
    });
}

void LibraryTasks::coalesce(QObject* context, std::function<void()> work)
{
    if (m_Pending)
        return;
    m_Pending = true;
    QTimer::singleShot(100, context, [this, work] {
        // Cleared before the work, so a call the work itself makes starts a new wait.
        m_Pending = false;
        work();
    });
}

} // namespace Communications
} // namespace Ulm
