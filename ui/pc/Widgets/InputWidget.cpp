/*
 * Builds a one-line text prompt and, on top of it, the prompt that names a contact group. The form
 * struct creates the label, edit and button box; InputWidget fills them, keeps Ok in step with the
 * typed text, and emits the trimmed text through accepted before it closes. GroupNameInput reuses
 * all of this through the shared form pointer and adds a length limit, a help context and
 * translated texts.
 */
#include "ui/pc/Widgets/InputWidget.h"

#include "ui/pc/Utils/Checks.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Widgets {
namespace {

constexpr int kMaxGroupNameLength = 256;

} // namespace

void InputWidgetForm::setupUi(QWidget* widget)
{
    if (widget->objectName().isEmpty())
        widget->setObjectName(QStringLiteral("inputWidget"));
    widget->resize(230, 94);
    widget->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Maximum);
    widget->setWindowTitle(QString());

    // The layout has no parent yet and arranges nothing until the InputWidget constructor hands it
    // to setLayout. The label, edit and button box are already children of the widget.
    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(10);
    verticalLayout->setContentsMargins(15, 8, 15, 4);

    nameLabel = new QLabel(widget);
    nameLabel->setObjectName(QStringLiteral("nameLabel"));
    verticalLayout->addWidget(nameLabel);

    nameEdit = new QLineEdit(widget);
    nameEdit->setObjectName(QStringLiteral("nameEdit"));
    nameEdit->setEchoMode(QLineEdit::Normal);
    nameEdit->setInputMethodHints(Qt::ImhNone);
    verticalLayout->addWidget(nameEdit);

    buttonBox = new QDialogButtonBox(widget);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    verticalLayout->addWidget(buttonBox);
}

InputWidget::InputWidget(const QString& text, bool onTop, QWidget* parent)
    : Window(parent, onTop, true)
    , m_Ui(new InputWidgetForm())
{
    m_Ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);

    m_Ui->nameEdit->setFocus(Qt::OtherFocusReason);
    m_Ui->nameEdit->setText(text);
    m_Ui->nameEdit->selectAll();
    // Setting the text from code does not emit textEdited, so the first state of Ok is worked out
    // here: three spaces leave it disabled, "Work" enables it.
    m_Ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(!text.trimmed().isEmpty());

    setLayout(m_Ui->verticalLayout);

    ULM_CONNECT(m_Ui->nameEdit, &QLineEdit::textEdited, this, &InputWidget::textEdited);
    ULM_CONNECT(m_Ui->nameEdit, &QLineEdit::returnPressed, this, &InputWidget::onAccepted);
    ULM_CONNECT(m_Ui->buttonBox, &QDialogButtonBox::accepted, this, &InputWidget::onAccepted);
    ULM_CONNECT(m_Ui->buttonBox, &QDialogButtonBox::rejected, this, &QWidget::close);
}

InputWidget::~InputWidget()
{
    // Frees only the struct of pointers; the widgets it points to are children of this window and
    // go with it.
    delete m_Ui;
}

void InputWidget::textEdited(const QString& text)
{
    m_Ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(!text.trimmed().isEmpty());
}

void InputWidget::onAccepted()
{
    const QString text = m_Ui->nameEdit->text().trimmed();
    // Return in the edit reaches this slot even while Ok is disabled, so blank text has to be
    // turned away here as well.
    if (text.isEmpty())
        return;
    emit accepted(text);
    close();
}

GroupNameInput::GroupNameInput(const QString& groupName, bool onTop, QWidget* parent)
    : InputWidget(groupName, onTop, parent)
    , m_NewGroup(groupName.isNull())
{
    m_Ui->nameEdit->setMaxLength(kMaxGroupNameLength);
    // If the limit of 256 cuts a longer name, QLineEdit drops the selection made by the base
    // constructor, so it is made again.
    m_Ui->nameEdit->selectAll();
    retranslate();
}

QString GroupNameInput::getHelpContext() const
{
    return QStringLiteral("addGroup");
}

void GroupNameInput::changeEvent(QEvent* event)
{
    // Texts from tr() are fixed when they are set, so a change of language has to set them again.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void GroupNameInput::retranslate()
{
    setWindowTitle(m_NewGroup ? tr("New Group") : tr("Edit Group"));
    m_Ui->nameLabel->setText(m_NewGroup ? tr("Enter a group name") : tr("Edit group name"));
}

} // namespace Widgets
