#pragma once

#include "ui/pc/libqml/window/FullScreenVideoWindow.h"

#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>

namespace QML {

// Declared by the voicemail player and bound to its entry: owns the hidden full-screen window
// that plays the entry's video, and relays the switch into and out of it.
class FullScreenVideo : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(QObject* entry READ entry WRITE setEntry NOTIFY entryChanged)
public:
    explicit FullScreenVideo(QQuickItem* parent = nullptr);
    ~FullScreenVideo() override;

    QObject* entry() const;
    // Anything but a voicemail entry counts as none.
    void setEntry(QObject* value);
    FullScreenVideoWindow* fullScreenWindow() const { return m_Window.data(); }

signals:
    void enterFullScreen(bool continuePlayback);
    void exitFullScreen(bool continuePlayback, bool mediaAtEnd);
    void entryChanged(QObject* entry);

private:
    QPointer<FullScreenVideoWindow> m_Window;
};

} // namespace QML
