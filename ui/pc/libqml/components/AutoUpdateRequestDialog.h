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
    // Writing a property stores and announces only a changed value; the flags are fixed.
    Q_PROPERTY(QString contentTextTitle MEMBER m_ContentTextTitle NOTIFY contentTextTitleChanged)
    Q_PROPERTY(QString contentText MEMBER m_ContentText NOTIFY contentTextChanged)
    Q_PROPERTY(QString buttonText MEMBER m_ButtonText NOTIFY buttonTextChanged)
    Q_PROPERTY(bool mandatory MEMBER m_Mandatory CONSTANT)
    Q_PROPERTY(bool triggeredByMenu MEMBER m_TriggeredByMenu CONSTANT)
    Q_PROPERTY(bool updateAvailable MEMBER m_UpdateAvailable CONSTANT)
    Q_PROPERTY(bool showProgressBar MEMBER m_ShowProgressBar NOTIFY showDownloadProgressChanged)
    Q_PROPERTY(float downloadProgress MEMBER m_DownloadProgress NOTIFY downloadProgressChanged)
public:
    AutoUpdateRequestDialog(bool mandatory, bool isAlreadyDownloaded, bool triggeredByMenu,
                            const bool updateAvailable);

    bool mandatory() const { return m_Mandatory; }
    bool isAlreadyDownloaded() const { return m_IsAlreadyDownloaded; }
    bool triggeredByMenu() const { return m_TriggeredByMenu; }
    bool updateAvailable() const { return m_UpdateAvailable; }
    bool rejectOnClose() const { return m_RejectOnClose; }
    bool versionSkipped() const { return m_VersionSkipped; }
    QString contentTextTitle() const { return m_ContentTextTitle; }
    QString contentText() const { return m_ContentText; }
    QString buttonText() const { return m_ButtonText; }
    bool showProgressBar() const { return m_ShowProgressBar; }
    float downloadProgress() const { return m_DownloadProgress; }
    // Shows or hides the download's progress bar; showing it retitles the window and the texts.
    void showDownloadProgressBar(bool show);
    // The owner closes the dialog without the close counting as a rejection.
    void setRejectOnClose(bool reject) { m_RejectOnClose = reject; }

    QSize getMinimumWindowSize() const override;
    QSize getMaximumWindowSize() const override;
    bool handleClose() override;

signals:
    void accepted();
    void rejected();
    void contentTextChanged();
    void contentTextTitleChanged();
    void buttonTextChanged();
    // No property names it and nothing emits it; kept for the QML that may listen.
    void popupContextChanged();
    void mandatoryUpdateAccepted();
    void skipThisVersionUpdate();
    void showDownloadProgressChanged(bool show);
    void downloadProgressChanged(float percentage);

public slots:
    void showAndActivate() override;
    // Closes the dialog without reporting a rejection.
    void downloadFailed();

protected slots:
    // The answers of the dialog's buttons.
    void accept();
    void reject();
    void skipVersion();

protected:
    bool event(QEvent* e) override;

private:
    void setTitle();
    void updateTexts();

    // 1 when the update is not mandatory, 0 when it is.
    const int m_TextState;
    const bool m_Mandatory;
    QString m_ContentTextTitle;
    QString m_ContentText;
    QString m_ButtonText;
    const bool m_IsAlreadyDownloaded;
    const bool m_TriggeredByMenu;
    const bool m_UpdateAvailable;
    bool m_RejectOnClose = true;
    bool m_VersionSkipped = false;
    bool m_ShowProgressBar = false;
    float m_DownloadProgress = 0;
};

} // namespace QML
