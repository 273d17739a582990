#pragma once

#include "ui/pc/libqml/window/Window.h"

#include <QString>

namespace QML {

// The update request: an update is ready to install or to download (mandatory or not), or the
// program is up to date. Its title, body and button texts follow from the flags it was made
// with, whether the update is ready, and whether the download's progress bar shows. Closing only
// hides it; its creator deletes it.
class AutoUpdateRequestDialog : public Window {
    Q_OBJECT
    Q_PROPERTY(bool mandatory READ mandatory CONSTANT)
    Q_PROPERTY(bool triggeredByMenu READ triggeredByMenu CONSTANT)
    Q_PROPERTY(bool updateAvailable READ updateAvailable CONSTANT)
    Q_PROPERTY(QString contentTextTitle READ contentTextTitle WRITE setContentTextTitle NOTIFY contentTextTitleChanged)
    Q_PROPERTY(QString contentText READ contentText WRITE setContentText NOTIFY contentTextChanged)
    Q_PROPERTY(QString buttonText READ buttonText WRITE setButtonText NOTIFY buttonTextChanged)
    Q_PROPERTY(bool showProgressBar READ showProgressBar WRITE showDownloadProgressBar NOTIFY
                       showDownloadProgressChanged)
    Q_PROPERTY(float downloadProgress READ downloadProgress WRITE setDownloadProgress NOTIFY downloadProgressChanged)
public:
    AutoUpdateRequestDialog(bool mandatory, bool ready, bool triggeredByMenu, bool updateAvailable);

    bool mandatory() const { return m_Mandatory; }
    bool ready() const { return m_Ready; }
    bool triggeredByMenu() const { return m_TriggeredByMenu; }
    bool updateAvailable() const { return m_UpdateAvailable; }
    QString contentTextTitle() const { return m_ContentTextTitle; }
    void setContentTextTitle(const QString& text);
    QString contentText() const { return m_ContentText; }
    void setContentText(const QString& text);
    QString buttonText() const { return m_ButtonText; }
    void setButtonText(const QString& text);
    bool showProgressBar() const { return m_ShowProgressBar; }
    // Shows or hides the download's progress bar; showing it retitles the window and the texts.
    void showDownloadProgressBar(bool show);
    float downloadProgress() const { return m_DownloadProgress; }
    void setDownloadProgress(float percentage);

    QSize getMinimumWindowSize() const override;
    QSize getMaximumWindowSize() const override;
    bool handleClose() override;

signals:
    void accepted();
    void rejected();
    void mandatoryUpdateAccepted();
    void skipThisVersionUpdate();
    void contentTextTitleChanged();
    void contentTextChanged();
    void buttonTextChanged();
    void showDownloadProgressChanged(bool show);
    void downloadProgressChanged(float percentage);

public slots:
    void showAndActivate() override;
    void downloadFailed();
    void accept();
    void reject();
    void skipVersion();

protected:
    bool event(QEvent* e) override;

private:
    void setTitle();
    void updateTexts();

    const bool m_Mandatory;
    const bool m_Ready;
    const bool m_TriggeredByMenu;
    const bool m_UpdateAvailable;
    // 1 when the update is not mandatory, 0 when it is.
    const int m_TextState;
    bool m_ClosingMeansRejection = true;
    bool m_VersionSkipped = false;
    bool m_ShowProgressBar = false;
    float m_DownloadProgress = 0;
    QString m_ContentTextTitle;
    QString m_ContentText;
    QString m_ButtonText;
};

} // namespace QML
