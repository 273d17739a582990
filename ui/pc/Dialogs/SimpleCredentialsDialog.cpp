/*
 * Builds the credentials form and turns the way its window closes into one credentialsProvided
 * signal. A button click first ends the contents dialog's modal run and then closes the window,
 * where handleClose looks at the signal's sender to choose between the typed texts and two empty
 * ones. Return in the password field is routed through the OK button's signal, so it takes the
 * same path. The form struct only points at widgets; the contents dialog owns them.
 */
#include "ui/pc/Dialogs/SimpleCredentialsDialog.h"

#include "ui/pc/Utils/Checks.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>

namespace Dialogs {

void CredentialsDialogForm::setupUi(QDialog* dialog)
{
    // A name the caller has already given the dialog is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("credentialsDialog"));
    dialog->resize(333, 180);
    dialog->setMinimumSize(333, 180);
    dialog->setMaximumSize(400, 300);
    dialog->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);

    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(5);
    verticalLayout->setContentsMargins(10, 10, 10, 10);

    titleLabel = new QLabel(dialog);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    titleLabel->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    titleLabel->setWordWrap(true);
    // The stretch of 1 gives spare height to the text, while the fields and buttons below keep
    // their own height.
    verticalLayout->addWidget(titleLabel, 1);

    usernameLabel = new QLabel(dialog);
    usernameLabel->setObjectName(QStringLiteral("usernameLabel"));
    verticalLayout->addWidget(usernameLabel);
    usernameEdit = new QLineEdit(dialog);
    usernameEdit->setObjectName(QStringLiteral("usernameEdit"));
    verticalLayout->addWidget(usernameEdit);

    passwordLabel = new QLabel(dialog);
    passwordLabel->setObjectName(QStringLiteral("passwordLabel"));
    verticalLayout->addWidget(passwordLabel);
    passwordEdit = new QLineEdit(dialog);
    passwordEdit->setObjectName(QStringLiteral("passwordEdit"));
    passwordEdit->setEchoMode(QLineEdit::Password);
    verticalLayout->addWidget(passwordEdit);

    // Created without a parent, since addLayout below hands it to the vertical layout.
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    // This spacer and its twin after the buttons expand equally, which keeps the pair centred.
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    okButton = new QPushButton(dialog);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    horizontalLayout->addWidget(okButton);
    cancelButton = new QPushButton(dialog);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    horizontalLayout->addWidget(cancelButton);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addLayout(horizontalLayout);

    retranslateUi(dialog);
}

// The first argument of translate is the context under which the translations are looked up, so
// renaming it loses them. The button texts are not set here but in the window's constructor,
// through tr().
void CredentialsDialogForm::retranslateUi(QDialog*)
{
    usernameLabel->setText(QCoreApplication::translate("credentialsDialog", "Username"));
    passwordLabel->setText(QCoreApplication::translate("credentialsDialog", "Password"));
}

// The parent argument is unnamed and unused: passing one neither places the window nor ties its
// lifetime to the parent.
SimpleCredentialsDialog::SimpleCredentialsDialog(const QString& title, const QString& text, const QString& username,
                                                 const QString& password, QWidget*)
    : PopupWindow(false, true)
{
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    setWindowModality(Qt::ApplicationModal);
    // The window goes away after it closes, so a caller must not use its pointer, contents() or
    // form() from then on.
    setAttribute(Qt::WA_DeleteOnClose);
    setCanMinimize(false);
    setCanMaximize(false);
    setResizable(false);
    setTitle(title);

    m_Contents = new QDialog();
    m_Ui = new CredentialsDialogForm();
    m_Ui->setupUi(m_Contents);
    m_Ui->titleLabel->setText(text);
    setContent(m_Contents);

    m_Ui->okButton->setText(tr("OK"));
    m_Ui->cancelButton->setText(tr("Cancel"));

    // Qt calls slots in the order they were connected. The contents dialog therefore has its
    // result, accepted or rejected, before onClicked closes the window and the credentials are
    // sent.
    ULM_CONNECT(m_Ui->okButton, &QPushButton::clicked, m_Contents, &QDialog::accept);
    ULM_CONNECT(m_Ui->cancelButton, &QPushButton::clicked, m_Contents, &QDialog::reject);
    ULM_CONNECT(m_Ui->okButton, &QPushButton::clicked, this, &SimpleCredentialsDialog::onClicked);
    ULM_CONNECT(m_Ui->cancelButton, &QPushButton::clicked, this, &SimpleCredentialsDialog::onClicked);
    // setFocus is overloaded, and the cast picks the version without arguments, which matches
    // returnPressed.
    ULM_CONNECT(m_Ui->usernameEdit, &QLineEdit::returnPressed, m_Ui->passwordEdit,
                static_cast<void (QWidget::*)()>(&QWidget::setFocus));
    ULM_CONNECT(m_Ui->passwordEdit, &QLineEdit::returnPressed, this,
                &SimpleCredentialsDialog::returnPressedOnPassword);

    m_Ui->usernameEdit->setText(username);
    m_Ui->passwordEdit->setText(password);
    // Comes after the texts are set, so that the size takes the caller's message into account.
    adjustSize();
}

SimpleCredentialsDialog::~SimpleCredentialsDialog()
{
    // Frees only the struct of pointers; the widgets go with the contents dialog.
    delete m_Ui;
    // The popup made the contents its child; deleting them here takes them out of its children.
    delete m_Contents;
}

// Serves both buttons without noting which one it was, because handleClose asks sender() for that.
void SimpleCredentialsDialog::onClicked()
{
    close();
}

bool SimpleCredentialsDialog::handleClose()
{
    // sender() names the object whose signal this window is handling at the moment. It is the OK
    // button only while that button's clicked signal is being delivered; after Cancel, or a close
    // with no signal behind it, the comparison fails and the empty texts go out. Closing through a
    // timer or a queued call would lose the OK answer.
    if (sender() == m_Ui->okButton)
        emit credentialsProvided(m_Ui->usernameEdit->text(), m_Ui->passwordEdit->text());
    else
        emit credentialsProvided(QString(), QString());
    return true;
}

void SimpleCredentialsDialog::returnPressedOnPassword()
{
    // Raises the button's signal directly, which makes the OK button the sender that handleClose
    // sees. Calling close() here would leave the password field as the sender and send empty
    // texts.
    emit m_Ui->okButton->clicked();
}

void SimpleCredentialsDialog::onAbortExecution()
{
    // 0 is QDialog::Rejected, so the waiting run ends as if cancelled, without a
    // credentialsProvided signal from here.
    m_Contents->done(0);
}

} // namespace Dialogs
