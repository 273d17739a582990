#pragma once

#include "outside/ulm/Models/TimelineEntryVoiceMail.h"
#include "ui/pc/libqml/window/Window.h"

#include <QPointer>
#include <QUrl>

namespace QML {

// The top-level window that plays a video voicemail over the whole screen, from the position the
// player had, and hands the position back when the user leaves it.
class FullScreenVideoWindow : public Window {
    Q_OBJECT
    Q_PROPERTY(QUrl mediaSource READ mediaSource NOTIFY mediaSourceChanged)
    Q_PROPERTY(qlonglong mediaPosition READ mediaPosition NOTIFY mediaPositionChanged)
public:
    FullScreenVideoWindow();

    QSize getMinimumWindowSize() const override { return QSize(300, 200); }

    // The entry's media file as a local URL; empty without entry, and for a path that is not an
    // absolute local one (nothing plays then).
    QUrl mediaSource() const;
    // The entry's position in milliseconds; 0 without entry.
    qlonglong mediaPosition() const;
    Ulm::Models::TimelineEntryVoiceMail* voiceMailEntry() const { return m_Entry.data(); }
    void setVoiceMailEntry(Ulm::Models::TimelineEntryVoiceMail* entry);

    static QUrl mediaSourceOf(const QString& mediaPath);

public slots:
    void enterFullScreen(bool continuePlayback);
    void exitFullScreenAndHide(bool continuePlayback, bool mediaAtEnd);
    void setMediaPosition(qlonglong position);

signals:
    void exitFullScreen(bool continuePlayback, bool mediaAtEnd);
    void playMedia();
    void mediaSourceChanged(QUrl mediaSource);
    void mediaPositionChanged(qlonglong mediaPosition);

private slots:
    void entryMediaPathChanged();

private:
    QPointer<Ulm::Models::TimelineEntryVoiceMail> m_Entry;
};

} // namespace QML
