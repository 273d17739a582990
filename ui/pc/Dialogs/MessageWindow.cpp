#include "ui/pc/Dialogs/MessageWindow.h"

#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Application.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>

#include <utility>

namespace Dialogs {

void MessageWindowForm::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("messageWindowDialog"));
    dialog->resize(179, 117);
    QSizePolicy policy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    policy.setHeightForWidth(dialog->sizePolicy().hasHeightForWidth());
    dialog->setSizePolicy(policy);
    dialog->setMaximumSize(QSize(500, 16777215));

    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setSpacing(12);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    horizontalLayout_3 = new QHBoxLayout();
    horizontalLayout_3->setSpacing(2);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    verticalLayout_2 = new QVBoxLayout();
    verticalLayout_2->setSpacing(3);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    const QMargins defaults = verticalLayout_2->contentsMargins();
    verticalLayout_2->setContentsMargins(0, defaults.top(), defaults.right(), defaults.bottom());

    messageText = new QLabel(dialog);
    messageText->setObjectName(QStringLiteral("messageText"));
    QSizePolicy labelPolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    labelPolicy.setHeightForWidth(messageText->sizePolicy().hasHeightForWidth());
    messageText->setSizePolicy(labelPolicy);
    messageText->setTextFormat(Qt::PlainText);
    messageText->setScaledContents(false);
    messageText->setWordWrap(true);
    messageText->setIndent(9);
    messageText->setTextInteractionFlags(Qt::NoTextInteraction);
    verticalLayout_2->addWidget(messageText);

    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setSpacing(0);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    const QMargins checkDefaults = horizontalLayout_2->contentsMargins();
    horizontalLayout_2->setContentsMargins(9, 9, checkDefaults.right(), checkDefaults.bottom());
    newerAskAgain = new QCheckBox(dialog);
    newerAskAgain->setObjectName(QStringLiteral("newerAskAgain"));
    horizontalLayout_2->addWidget(newerAskAgain);
    verticalLayout_2->addLayout(horizontalLayout_2);

    horizontalLayout_3->addLayout(verticalLayout_2);
    horizontalLayout_3->addItem(new QSpacerItem(0, 20, QSizePolicy::Minimum, QSizePolicy::Minimum));
    verticalLayout->addLayout(horizontalLayout_3);

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setStandardButtons(QDialogButtonBox::Ok);
    buttonBox->setCenterButtons(true);
    horizontalLayout->addWidget(buttonBox);
    horizontalLayout->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addLayout(horizontalLayout);
    verticalLayout->setStretch(0, 1);

    retranslateUi(dialog);
    QMetaObject::connectSlotsByName(dialog);
}

void MessageWindowForm::retranslateUi(QDialog* dialog)
{
    newerAskAgain->setText(QCoreApplication::translate("messageWindowDialog", "CheckBox"));
}

MessageWindow::MessageWindow(QWidget* parent, const QString& title, const QString& text, bool answerOnClick,
                             QStyle::StandardPixmap icon, QDialogButtonBox::StandardButtons buttons, bool onTop,
                             bool showCheckBox, bool applicationModal, bool registerWindow)
    : PopupWindow(onTop, registerWindow)
    , m_Icon(icon)
    , m_ApplicationModal(applicationModal)
{
    setWindowFlag(Qt::CustomizeWindowHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    if (applicationModal)
        setWindowModality(Qt::ApplicationModal);

    m_Dialog = new QDialog(nullptr, Qt::WindowFlags());
    ui_message_window_dialog.setupUi(m_Dialog);
    ui_message_window_dialog.messageText->setText(text);
    m_Dialog->setMinimumSize(350, 0);
    QDialogButtonBox* buttonBox = ui_message_window_dialog.buttonBox;
    buttonBox->setStandardButtons(buttons);

    ui_message_window_dialog.newerAskAgain->setVisible(showCheckBox);
    ui_message_window_dialog.newerAskAgain->setChecked(false);
    ui_message_window_dialog.newerAskAgain->setText(tr("Never ask again"));

    setAttribute(Qt::WA_DeleteOnClose);

    if (QPushButton* no = buttonBox->button(QDialogButtonBox::No))
        no->setObjectName(QStringLiteral("noButton"));
    if (QPushButton* cancel = buttonBox->button(QDialogButtonBox::Cancel))
        cancel->setObjectName(QStringLiteral("cancelButton"));
    if (QPushButton* ok = buttonBox->button(QDialogButtonBox::Ok))
        ok->setAccessibleName(text + QLatin1Char(' ') + ok->text());

    setTitle(title);
    setContent(m_Dialog);

    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    update();

    ULM_CONNECT(buttonBox, &QDialogButtonBox::accepted, m_Dialog, &QDialog::accept);
    ULM_CONNECT(buttonBox, &QDialogButtonBox::rejected, m_Dialog, &QDialog::reject);
    ULM_CONNECT(m_Dialog, &QDialog::accepted, this, &MessageWindow::dialogAccepted);
    ULM_CONNECT(m_Dialog, &QDialog::rejected, this, &MessageWindow::dialogRejected);
    ULM_CONNECT(m_Dialog, &QDialog::accepted, this, &QWidget::close);
    ULM_CONNECT(m_Dialog, &QDialog::rejected, this, &QWidget::close);
    ULM_CONNECT(qobject_cast<Application*>(QCoreApplication::instance()), &Application::raiseDialogs, this,
                &QWidget::raise);
    if (answerOnClick)
        ULM_CONNECT(buttonBox, &QDialogButtonBox::clicked, this, &MessageWindow::clicked);
    ULM_CONNECT(ui_message_window_dialog.newerAskAgain, &QCheckBox::stateChanged, this,
                &MessageWindow::newerAskAgainStateChanged);

    adjustSize();
    translateTexts();
}

MessageWindow::~MessageWindow() = default;

void MessageWindow::translateTexts()
{
    static const std::pair<QDialogButtonBox::StandardButton, const char*> texts[] = {
        {QDialogButtonBox::Ok, QT_TR_NOOP("OK")},
        {QDialogButtonBox::Open, QT_TR_NOOP("Open")},
        {QDialogButtonBox::Save, QT_TR_NOOP("Save")},
        {QDialogButtonBox::Cancel, QT_TR_NOOP("Cancel")},
        {QDialogButtonBox::Close, QT_TR_NOOP("Close")},
        {QDialogButtonBox::Discard, QT_TR_NOOP("Discard")},
        {QDialogButtonBox::Apply, QT_TR_NOOP("Apply")},
        {QDialogButtonBox::Reset, QT_TR_NOOP("Reset")},
        {QDialogButtonBox::RestoreDefaults, QT_TR_NOOP("Restore Defaults")},
        {QDialogButtonBox::Help, QT_TR_NOOP("Help")},
        {QDialogButtonBox::SaveAll, QT_TR_NOOP("Save All")},
        {QDialogButtonBox::Yes, QT_TR_NOOP("Yes")},
        {QDialogButtonBox::YesToAll, QT_TR_NOOP("Yes to All")},
        {QDialogButtonBox::No, QT_TR_NOOP("No")},
        {QDialogButtonBox::NoToAll, QT_TR_NOOP("No to All")},
        {QDialogButtonBox::Abort, QT_TR_NOOP("Abort")},
        {QDialogButtonBox::Retry, QT_TR_NOOP("Retry")},
        {QDialogButtonBox::Ignore, QT_TR_NOOP("Ignore")},
    };
    for (const auto& [which, text] : texts) {
        if (QPushButton* button = ui_message_window_dialog.buttonBox->button(which))
            button->setText(tr(text));
    }
}

void MessageWindow::emitMessageAccepted()
{
    // Accepted from code: the close that follows is no rejection.
    m_Answered = true;
    emit messageAccepted(false);
    close();
}

void MessageWindow::clicked(QAbstractButton*)
{
    m_Answered = true;
}

void MessageWindow::closeMessage()
{
    close();
}

void MessageWindow::newerAskAgainStateChanged(int state)
{
    m_DontAskAgain = state == Qt::Checked;
}

void MessageWindow::dialogRejected()
{
    m_Answered = true;
    emit messageRejected(m_DontAskAgain);
    emit accepted(false, m_DontAskAgain);
}

void MessageWindow::dialogAccepted()
{
    m_Answered = true;
    emit messageAccepted(m_DontAskAgain);
    emit accepted(true, m_DontAskAgain);
}

void MessageWindow::setVisible(bool visible)
{
    PopupWindow::setVisible(visible);
    if (visible)
        move(pos());
}

void MessageWindow::closeEvent(QCloseEvent* event)
{
    if (!m_Answered) {
        // A close by the window frame or by the window registry counts as a rejection, except for
        // an application-modal box, whose caller reads the dialog's result instead.
        if (m_ApplicationModal)
            m_Answered = true;
        else
            dialogRejected();
    }
    emit closed();
    if (handleClose())
        event->accept();
    else
        event->ignore();
}

void MessageWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui_message_window_dialog.newerAskAgain->setText(tr("Never ask again"));
        translateTexts();
    }
    PopupWindow::changeEvent(event);
}

void MessageWindow::showLater()
{
    QPointer<MessageWindow> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        self->show();
        if (self->isMinimized())
            self->showNormal();
        self->raise();
        self->activateWindow();
    });
}

namespace {

int runDialog(QDialog* dialog)
{
    // The box deletes itself when it closes, possibly before exec() returns: take the result from
    // the dialog's own report.
    int result = QDialog::Rejected;
    QObject::connect(dialog, &QDialog::finished, dialog, [&result](int code) { result = code; });
    dialog->exec();
    return result;
}

} // namespace

int MessageWindow::execCritical(const QString& title, const QString& text, bool onTop,
                                QDialogButtonBox::StandardButtons buttons)
{
    auto* box = new MessageWindow(nullptr, title, text, true, QStyle::SP_MessageBoxCritical, buttons, onTop, false,
                                  false, true);
    box->show();
    return runDialog(box->m_Dialog);
}

int MessageWindow::execQuestion(const QString& title, const QString& text, bool onTop,
                                QDialogButtonBox::StandardButtons buttons,
                                QDialogButtonBox::StandardButton defaultButton)
{
    auto* box = new MessageWindow(nullptr, title, text, true, QStyle::SP_MessageBoxQuestion, buttons, onTop, false,
                                  true, true);
    box->show();
    box->raise();
    box->activateWindow();
    if (QPushButton* button = box->ui_message_window_dialog.buttonBox->button(defaultButton))
        button->setFocus(Qt::OtherFocusReason);
    return runDialog(box->m_Dialog);
}

MessageWindow* MessageWindow::showCritical(const QString& title, const QString& text, bool onTop,
                                           QDialogButtonBox::StandardButtons buttons)
{
    auto* box = new MessageWindow(nullptr, title, text, false, QStyle::SP_MessageBoxCritical, buttons, onTop, false,
                                  false, true);
    box->showLater();
    return box;
}

MessageWindow* MessageWindow::showWarning(const QString& title, const QString& text, bool onTop,
                                          QDialogButtonBox::StandardButtons buttons)
{
    auto* box = new MessageWindow(nullptr, title, text, false, QStyle::SP_MessageBoxWarning, buttons, onTop, false,
                                  false, true);
    box->showLater();
    return box;
}

MessageWindow* MessageWindow::showQuestion(const QString& title, const QString& text, bool onTop,
                                           QDialogButtonBox::StandardButtons buttons, bool showCheckBox,
                                           bool applicationModal)
{
    auto* box = new MessageWindow(nullptr, title, text, false, QStyle::SP_MessageBoxQuestion, buttons, onTop,
                                  showCheckBox, applicationModal, true);
    box->showLater();
    return box;
}

MessageWindow* MessageWindow::showInformationDelayed(const QString& title, const QString& text, bool onTop,
                                                     int delayMs, QDialogButtonBox::StandardButtons buttons,
                                                     bool registerWindow)
{
    auto* box = new MessageWindow(nullptr, title, text, false, QStyle::SP_MessageBoxInformation, buttons, onTop,
                                  false, false, registerWindow);
    QTimer::singleShot(delayMs, box, &Widgets::Window::showAndActivate);
    return box;
}

} // namespace Dialogs
