#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace Utils {

class LanguageChangeHelper;

// A hidden widget that never shows: Qt hands the language-change event to every widget, so this
// one tells the helper when a translator is installed or removed.
class PocketWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PocketWidget(LanguageChangeHelper* helper);

protected:
    void changeEvent(QEvent* event) override;

private:
    LanguageChangeHelper* m_Helper;
};

// Tells objects that are not widgets (models, menu handlers, settings pages ...) that the user
// interface language changed.
class LanguageChangeHelper : public QObject
{
    Q_OBJECT

public:
    ~LanguageChangeHelper() override;

    static LanguageChangeHelper* Instance();
    // Whether the notifier exists (Instance() and Subscribe() make it).
    static bool hasInstance() { return !s_Instance.isNull(); }
    // The subscriber's event() receives every language-change event, in subscription order.
    static void Subscribe(QObject* subscriber);
    // Runs the function now and after every language change while the context lives.
    static void connectAndExec(const std::function<void()>& function, QObject* context);

signals:
    void languageChanged();

private slots:
    void onObjectDestroyed(QObject* obj);

private:
    friend class PocketWidget;
    LanguageChangeHelper();
    void deliver(QEvent* event);

    QList<QObject*> m_Subscribers;
    PocketWidget* m_PocketWidget = nullptr;
    static QPointer<LanguageChangeHelper> s_Instance;
};

} // namespace Utils
