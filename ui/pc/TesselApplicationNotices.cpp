// The carrier's notices: errors of its provisioning and network requests, carrier dialogs, a
// changed service configuration and a failed fetch of the login token.
#include "ui/pc/TesselApplication.h"

#include "ui/pc/Utils/Checks.h"
#include "outside/ulm/Client.h"
#include "outside/ulm/KrwProvision/krw_error_handler.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/LoginHandler.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "outside/ulm/Actions/Provider.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/LoginWindow.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QJsonObject>
#include <QPushButton>
#include <QTimer>

namespace {

const char* const kAlertIcon = "qrc:/korvel/images/Other/alert-icon.png";
// Every dialog raised through the public showKorvelDialog carries this one tag, whatever its
// content, so the tag alone does not tell two of them apart.
constexpr int kKorvelDialogTag = 17;
constexpr int kMaxLineReachedTag = 1;

// The error code as a dialog tag: its decimal value, 0 when it is no number (or too large).
int dialogTag(const QString& errorCode)
{
    bool ok = false;
    // Base 10 is fixed, so a prefix is not understood: " 403 " gives 403 after trimming, while
    // "0x1F" and "E12" give 0.
    const int tag = errorCode.trimmed().toInt(&ok, 10);
    return ok ? tag : 0;
}

} // namespace

void TesselApplication::showCarrierDialog(int tag, const QString& title, const QString& text,
                                          const QString& confirmText, const QString& cancelText, const QString& icon)
{
    // The main window wins even if the sign-in window still exists. With neither window the notice
    // is dropped, not kept for later.
    if (QML::MainWindow* main = qmlMainWindow()) {
        main->showKorvelDialog(tag, this, title, text, confirmText, cancelText, icon, 22, 20);
        return;
    }
    if (m_LoginWindow)
        m_LoginWindow->showKorvelDialog(tag, this, title, text, confirmText, cancelText, icon, 22, 20);
}

// Chooses the wording by which codes are present: both codes look up a title and a description, an
// error code alone looks up one message, and a missing error code gives the general message for
// the request type, whatever the status code says. Only the first case can fill the title.
TesselApplication::CarrierNotice TesselApplication::krwErrorNotice(const QString& errorCode, const QString& statusCode,
                                                                  Ulm::KrwNetwork::Enums::KrwRequestType reqType)
{
    using Ulm::KrwProvision::krw_error_handler;
    CarrierNotice notice;
    QString code = errorCode;
    if (!errorCode.isEmpty() && !statusCode.isEmpty()) {
        const QJsonObject detail = krw_error_handler::getErrorDetailForErrorIdAndStatusCode(errorCode, statusCode);
        notice.title = detail.value(QStringLiteral("errorMessage")).toString();
        notice.text = detail.value(QStringLiteral("errorDescription")).toString();
        // One of the two texts is enough to keep the looked-up detail: a title without a
        // description is shown as it is, and only a detail with neither falls back to the general
        // message.
        if (notice.title.isEmpty() && notice.text.isEmpty())
            notice.text = krw_error_handler::getUnknownErrorMessageForRequestType(reqType);
    } else if (errorCode.isEmpty()) {
        qCDebug(appUi).noquote() << QStringLiteral("ErrorCode: ") + errorCode + QStringLiteral("StatusCode: ")
                        + statusCode;
        // This text is no number, so dialogTag turns it into 0.
        code = QStringLiteral("Unknown");
        notice.text = krw_error_handler::getUnknownErrorMessageForRequestType(reqType);
    } else {
        notice.text = krw_error_handler::getErrorMessageForErrorCode(errorCode);
        if (notice.text.isEmpty())
            notice.text = krw_error_handler::getUnknownErrorMessageForRequestType(reqType);
    }
    notice.tag = dialogTag(code);
    return notice;
}

void TesselApplication::showKrwError(QString errorCode, QString statusCode,
                                     Ulm::KrwNetwork::Enums::KrwRequestType reqType)
{
    qCInfo(appUiProd).noquote() << QStringLiteral("Handle error with errorCode: ") + errorCode
                    + QStringLiteral(" StatusCode: ") + statusCode + QStringLiteral(" Reqest type: ")
                    + QString::number(static_cast<int>(reqType));
    // The wording is worked out in a static method that needs no window, and only the next step
    // depends on which window is there.
    const CarrierNotice notice = krwErrorNotice(errorCode, statusCode, reqType);
    // The confirm text stays empty and OK takes the cancel place, so the notice offers a single
    // labelled choice.
    showCarrierDialog(notice.tag, notice.title, notice.text, QString(), tr("OK"), QLatin1String(kAlertIcon));
}

void TesselApplication::showOutgoingCallMaxLineReached()
{
    qCInfo(appUi) << "showOutgoingCallMaxLineReached";
    // Only the main window shows this dialog; without it there is nothing to show.
    QML::MainWindow* main = qmlMainWindow();
    if (!main)
        return;
    using Ulm::KrwDialog::DialogKey;
    const QMap<DialogKey, QString> info = Ulm::KrwDialog::getKrwDialogInfo(kMaxLineReachedTag, QString());
    main->showKorvelDialog(kMaxLineReachedTag, this, info.value(DialogKey::Title), info.value(DialogKey::Text),
                           info.value(DialogKey::ConfirmButton), info.value(DialogKey::CancelButton),
                           info.value(DialogKey::Icon), 22, 20);
}

void TesselApplication::showKorvelDialog(QMap<Ulm::KrwDialog::DialogKey, QString> dialogInfo)
{
    using Ulm::KrwDialog::DialogKey;
    // value() gives an empty string for an absent key, so a map with only some of the keys still
    // produces a dialog.
    showCarrierDialog(kKorvelDialogTag, dialogInfo.value(DialogKey::Title), dialogInfo.value(DialogKey::Text),
                      dialogInfo.value(DialogKey::ConfirmButton), dialogInfo.value(DialogKey::CancelButton),
                      dialogInfo.value(DialogKey::Icon));
}

void TesselApplication::showConfigureUpdateDialog()
{
    // At most one of these questions exists: a repeated report raises the open one. The weak
    // pointer turns null when the window is deleted, and the next report then builds a new one.
    if (m_ConfigurationUpdateQuestion) {
        m_ConfigurationUpdateQuestion->showAndActivate();
        return;
    }
    // The box is created without standard buttons because both are added below; showQuestion
    // returns before the user has answered, which leaves time for that.
    auto* question = Dialogs::MessageWindow::showQuestion(
            tr("Configuration Update"), tr("Configuration update is available. Please sign in again to apply changes"),
            true, QDialogButtonBox::NoButton, false, false);
    m_ConfigurationUpdateQuestion = question;
    QPushButton* ignore = question->ui_message_window_dialog.buttonBox->addButton(tr("Ignore"),
                                                                                  QDialogButtonBox::RejectRole);
    // With auto-default off, moving the focus to a button does not make it the dialog's default;
    // Sign Out gets the same treatment.
    ignore->setDefault(false);
    ignore->setAutoDefault(false);
    QPushButton* signOut = question->ui_message_window_dialog.buttonBox->addButton(tr("Sign Out"),
                                                                                   QDialogButtonBox::AcceptRole);
    signOut->setDefault(false);
    signOut->setAutoDefault(false);
    // The reconfigure mark is set before the sign-out starts, so it is already in place while the
    // session closes. Without a client or login handler the mark is skipped and the sign-out still
    // runs.
    ULM_CONNECT(signOut, &QPushButton::clicked, this, ([this] {
                    if (Ulm::LoginHandler* handler = client() ? client()->getLoginHandler() : nullptr)
                        handler->setReconfigure(true);
                    // False means sign out only: the program keeps running so that the user can
                    // sign in again.
                    startLogout(false);
                }));
}

void TesselApplication::onFailedToFetchLoginToken(int errorCode)
{
    // Zero and negative codes count as a configuration problem; from 1 upwards the general login
    // failure is shown.
    if (errorCode < 1) {
        showConfigurationError();
        return;
    }
    // The context "Application" is named explicitly because tr() would look in this class's own
    // context. The long third argument is part of the lookup key, so changing it loses the
    // existing translations.
    Dialogs::MessageWindow::showWarning(
            QCoreApplication::translate("Application", "Login Failed",
                                        "ERROR TITLE for We encountered an error processing your login request. "
                                        "Please try again."),
            QCoreApplication::translate("Application",
                                        "We encountered an error processing your login request. Please try again.",
                                        "ERROR DESCRIPTION We encountered an error processing your login request. "
                                        "Please try again."),
            isWindowAlwaysOnTop());
}
