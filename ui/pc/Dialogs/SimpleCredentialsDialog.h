#pragma once

#include "ui/pc/Widgets/PopupWindow.h"

class QDialog;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace Dialogs {

// The widgets of the credentials form "credentialsDialog".
struct CredentialsDialogForm {
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* usernameLabel = nullptr;
    QLineEdit* usernameEdit = nullptr;
    QLabel* passwordLabel = nullptr;
    QLineEdit* passwordEdit = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

// Asks for a user name and a password in a small window on top of the application. Callers run
// the modal loop of contents() and hear the answer through credentialsProvided: OK gives the
// typed texts, any other way of closing gives two empty texts. The window deletes itself when it
// closes; onAbortExecution ends a waiting run and leaves the window open.
class SimpleCredentialsDialog : public PopupWindow {
    Q_OBJECT
public:
    SimpleCredentialsDialog(const QString& title, const QString& text, const QString& username,
                            const QString& password, QWidget* parent);
    ~SimpleCredentialsDialog() override;

    bool handleClose() override;

    QDialog* contents() const { return m_Contents; }
    const CredentialsDialogForm& form() const { return *m_Ui; }

signals:
    void credentialsProvided(QString username, QString password);

public slots:
    void onAbortExecution();

protected slots:
    void onClicked();
    void returnPressedOnPassword();

private:
    CredentialsDialogForm* m_Ui = nullptr;
    QDialog* m_Contents = nullptr;
};

} // namespace Dialogs
