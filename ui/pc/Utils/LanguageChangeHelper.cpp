#include "ui/pc/Utils/LanguageChangeHelper.h"

#include "ui/pc/Utils/Assertions.h"

#include <QEvent>

namespace Utils {

QPointer<LanguageChangeHelper> LanguageChangeHelper::s_Instance;

PocketWidget::PocketWidget(LanguageChangeHelper* helper)
    : QWidget(nullptr)
    , m_Helper(helper)
{
}

void PocketWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && m_Helper)
        m_Helper->deliver(event);
    QWidget::changeEvent(event);
}

LanguageChangeHelper::LanguageChangeHelper()
    : QObject(nullptr)
{
}

LanguageChangeHelper::~LanguageChangeHelper()
{
    delete m_PocketWidget;
}

LanguageChangeHelper* LanguageChangeHelper::Instance()
{
    if (!s_Instance) {
        auto* helper = new LanguageChangeHelper();
        helper->m_PocketWidget = new PocketWidget(helper);
        s_Instance = helper;
    }
    return s_Instance;
}

void LanguageChangeHelper::Subscribe(QObject* subscriber)
{
    LanguageChangeHelper* instance = Instance();
    if (!subscriber || instance->m_Subscribers.contains(subscriber))
        return;
    instance->m_Subscribers.append(subscriber);
    ULM_CONNECT(subscriber, &QObject::destroyed, instance, &LanguageChangeHelper::onObjectDestroyed);
}

void LanguageChangeHelper::connectAndExec(const std::function<void()>& function, QObject* context)
{
    TESSEL_ASSERT_RETURN(context && function);
    ULM_CONNECT(Instance(), &LanguageChangeHelper::languageChanged, context, function);
    function();
}

void LanguageChangeHelper::onObjectDestroyed(QObject* obj)
{
    m_Subscribers.removeAll(obj);
}

void LanguageChangeHelper::deliver(QEvent* event)
{
    // A subscriber may destroy another one while it handles the event: walk a snapshot and skip
    // the ones that left the list meanwhile.
    const QList<QObject*> subscribers = m_Subscribers;
    for (QObject* subscriber : subscribers) {
        if (m_Subscribers.contains(subscriber))
            subscriber->event(event);
    }
    emit languageChanged();
}

} // namespace Utils
