/*
 * Declares a popup window built around a QDialog and the form struct that holds its widgets. The
 * static helpers come in two kinds: the exec ones hand back an int, while the show ones hand back
 * the window, so that a caller can still connect to it. Answers leave through the signals, which
 * carry the check box's state as dontAskAgain.
 */
#pragma once

#include "ui/pc/Widgets/PopupWindow.h"

#include <QDialogButtonBox>
#include <QStyle>
#include <QVariant>

class QAbstractButton;
class QCheckBox;
class QDialog;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace Dialogs {

// The widgets of the message box form "messageWindowDialog".
struct MessageWindowForm {
    // These pointers start out null, so the form is usable only after setupUi has filled it in.
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QLabel* messageText = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QCheckBox* newerAskAgain = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

// The program's widget message box: a title, a plain-text message, standard buttons and an
// optional "Never ask again" check box. Callers connect to its signals, or use a static helper;
// execCritical and execQuestion block until the box is answered or closed.
class MessageWindow : public PopupWindow {
    Q_OBJECT
public:
    // Several bools stand side by side here and convert silently into each other, so a swapped
    // pair still compiles; check the order at each call. The buttons are flags and combine, as in
    // Ok | Cancel.
    MessageWindow(QWidget* parent, const QString& title, const QString& text, bool answerOnClick,
                  QStyle::StandardPixmap icon, QDialogButtonBox::StandardButtons buttons, bool onTop,
                  bool showCheckBox, bool applicationModal, bool registerWindow);
    ~MessageWindow() override;

    static int execCritical(const QString& title, const QString& text, bool onTop,
                            QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Ok);
    // The buttons are a set of flags but the default is a single button, for example Yes | No with
    // No as the default.
    static int execQuestion(const QString& title, const QString& text, bool onTop,
                            QDialogButtonBox::StandardButtons buttons,
                            QDialogButtonBox::StandardButton defaultButton);
    static MessageWindow* showCritical(const QString& title, const QString& text, bool onTop,
                                       QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Ok);
    static MessageWindow* showWarning(const QString& title, const QString& text, bool onTop,
                                      QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Ok);
    // Of the static helpers, this one alone lets the caller choose the check box and the modality.
    static MessageWindow* showQuestion(const QString& title, const QString& text, bool onTop,
                                       QDialogButtonBox::StandardButtons buttons, bool showCheckBox,
                                       bool applicationModal);
    // The delay follows a bool, and the two types convert into each other without an error, so
    // keep their order. The other show helpers have no registerWindow argument.
    static MessageWindow* showInformationDelayed(const QString& title, const QString& text, bool onTop, int delayMs,
                                                 QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Ok,
                                                 bool registerWindow = true);

    QDialog* dialog() const { return m_Dialog; }
    QStyle::StandardPixmap icon() const { return m_Icon; }

    // Public so that callers can add buttons of their own and attach data for their handlers.
    MessageWindowForm ui_message_window_dialog;
    QVariant m_UserData;

signals:
    void messageRejected(bool dontAskAgain);
    void messageAccepted(bool dontAskAgain);
    // Carries the outcome as a bool, so one slot can serve both answers; the two signals above
    // name the outcome instead.
    void accepted(bool accepted, bool dontAskAgain);
    void closed();

public slots:
    void emitMessageAccepted();

protected slots:
    void clicked(QAbstractButton* button);
    void closeMessage();
    // The state has the type that QCheckBox::stateChanged sends: a Qt::CheckState as an int, 0 for
    // unchecked and 2 for checked.
    void newerAskAgainStateChanged(int state);
    void dialogRejected();
    void dialogAccepted();

protected:
    // Qt's show() and hide() arrive here through the virtual call, although the override itself is
    // protected.
    void setVisible(bool visible) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void translateTexts();
    void showLater();

    QDialog* m_Dialog = nullptr;
    // Has no initializer, unlike its neighbours, so a constructor must set it before icon() is
    // read.
    QStyle::StandardPixmap m_Icon;
    bool m_DontAskAgain = false;
    bool m_Answered = false;
    bool m_ApplicationModal = false;
};

} // namespace Dialogs
