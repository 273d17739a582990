#pragma once

#include "ui/pc/Dialogs/MessageWindow.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

namespace Utils {

// The manual update: asks whether to update, then explains that the program shuts down while the
// browser downloads the new version from the download address.
class ManualUpdateRequestDialogHelper : public QObject {
    Q_OBJECT
public:
    ManualUpdateRequestDialogHelper(bool mandatory, const QUrl& url);
    ~ManualUpdateRequestDialogHelper() override;

    // Raises the question when it is open, else asks it.
    void showDialog();
    void createNewVersionFoundDialog();
    void showAdditionalInformationOnUpdateAccepted();
    // Closes and deletes both boxes.
    void uninitialize();

    Dialogs::MessageWindow* newVersionFoundDialog() const { return m_NewVersionFoundDialog; }
    Dialogs::MessageWindow* additionalInfoDialog() const { return m_AdditionalInfoDialog; }

    // Only web addresses go to the browser.
    static bool isAllowedDownloadUrl(const QUrl& url);

signals:
    void mandatoryVersionUpdateRejected();
    void closeApplication();
    void updateDialogClosed();

public slots:
    void onUpdateAccepted();
    void onUpdateRejected();
    void onAdditionalInformationAccepted();

private:
    bool m_Mandatory;
    QUrl m_Url;
    QPointer<Dialogs::MessageWindow> m_NewVersionFoundDialog;
    QPointer<Dialogs::MessageWindow> m_AdditionalInfoDialog;
};

} // namespace Utils
