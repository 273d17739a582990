#include "ui/pc/Preferences/Watcher.h"

#include <QPointer>

namespace Preferences {
namespace {

QPointer<Watcher> g_Instance;

} // namespace

Watcher* Watcher::Instance(QObject* parent)
{
    if (!g_Instance)
        g_Instance = new Watcher(parent);
    return g_Instance.data();
}

Watcher::Watcher(QObject* parent)
    : QObject(parent)
{
}

Watcher::~Watcher() = default;

} // namespace Preferences
