#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

namespace UiTest {

// Catches the URLs of a scheme that the program asks the desktop to open, while it lives.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    explicit OpenedUrls(const QString& scheme) : m_Scheme(scheme)
    {
        QDesktopServices::setUrlHandler(m_Scheme, this, "open");
    }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(m_Scheme); }

    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }

private:
    QString m_Scheme;
};

} // namespace UiTest
