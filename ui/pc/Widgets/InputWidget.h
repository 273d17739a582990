#pragma once

#include "ui/pc/Widgets/Window.h"

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace Widgets {

// The widgets of the form "inputWidget".
struct InputWidgetForm {
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* nameLabel = nullptr;
    QLineEdit* nameEdit = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QWidget* widget);
};

// A small window that asks for one line of text and answers with it trimmed; Ok stays disabled
// while the text is blank. It deletes itself when closed.
class InputWidget : public Window {
    Q_OBJECT
public:
    InputWidget(const QString& text, bool onTop, QWidget* parent);
    ~InputWidget() override;

    const InputWidgetForm& form() const { return *m_Ui; }

signals:
    void accepted(QString text);

private slots:
    void textEdited(const QString& text);
    void onAccepted();

protected:
    InputWidgetForm* m_Ui = nullptr;
};

// The dialog that names a new contact group or renames one (at most 256 characters).
class GroupNameInput : public InputWidget {
    Q_OBJECT
public:
    // A null name asks for a new group.
    GroupNameInput(const QString& groupName, bool onTop, QWidget* parent);

    QString getHelpContext() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    bool m_NewGroup = false;
};

} // namespace Widgets
