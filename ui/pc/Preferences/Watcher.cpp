/*
 * Merges bursts of settings changes into one signal. Each change sets a flag and queues a call;
 * the first queued call to run clears the flag and reports, and the others find it cleared.
 */
#include "ui/pc/Preferences/Watcher.h"

#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Setting/SettingsNotifier.h"
#include "ui/pc/Utils/Checks.h"

namespace Preferences {

Watcher* Watcher::Instance(QObject* parent)
{
    auto* watcher = new WatcherImpl(parent);
    ULM_CONNECT(Ulm::Setting::Settings::getNotifier(), &Ulm::Setting::SettingsNotifier::settingsChanged, watcher,
                &Watcher::changed);
    return watcher;
}

Watcher::Watcher(QObject* parent)
    : QObject(parent)
{
}

Watcher::~Watcher() = default;

WatcherImpl::WatcherImpl(QObject* parent)
    : Watcher(parent)
{
    // Must be queued: a direct call would report at once, so three writes in a row would give
    // three signals instead of one.
    ULM_CONNECT(this, &WatcherImpl::scheduleChanged, this, &WatcherImpl::scheduledChange, Qt::QueuedConnection);
}

void WatcherImpl::changed()
{
    qCDebug(appUi) << "settings updated";
    m_ChangePending = true;
    emit scheduleChanged();
}

void WatcherImpl::scheduledChange()
{
    if (!m_ChangePending)
        return;
    m_ChangePending = false;
    emit preferencesChanged(true);
}

void WatcherImpl::qualityDetectionEnabled()
{
    qCDebug(appUi) << "Quality Detection Enabled";
    emit dynamicProfileEnabled();
}

} // namespace Preferences
