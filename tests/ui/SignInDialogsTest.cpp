// The credentials dialog and the group-name input: what each way of answering emits.
#include "ui/pc/Dialogs/SimpleCredentialsDialog.h"
#include "ui/pc/Widgets/InputWidget.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Dialogs::SimpleCredentialsDialog;

struct CredentialsCase {
    const char* name;
    std::function<void(SimpleCredentialsDialog*)> answer;
    int expectedRun;            // result of the contents' modal run
    QStringList expectedAnswer; // credentialsProvided's texts, empty when nothing is emitted
    bool closes;
};

TEST(SimpleCredentialsDialog, EachAnswerEndsTheRunAndProvidesItsTexts)
{
    const CredentialsCase cases[] = {
        {"OK", [](SimpleCredentialsDialog* d) { d->form().okButton->click(); }, QDialog::Accepted,
         {"anna", "secret"}, true},
        {"Return in the password", [](SimpleCredentialsDialog* d) {
             QTest::keyClick(d->form().passwordEdit, Qt::Key_Return);
         }, QDialog::Accepted, {"anna", "secret"}, true},
        {"Cancel", [](SimpleCredentialsDialog* d) { d->form().cancelButton->click(); }, QDialog::Rejected,
         {"", ""}, true},
        {"window closed", [](SimpleCredentialsDialog* d) { d->close(); }, QDialog::Rejected, {"", ""}, true},
        // An aborted run ends the wait and provides nothing; the window stays for its owner.
        {"aborted", [](SimpleCredentialsDialog* d) { d->onAbortExecution(); }, QDialog::Rejected, {}, false},
    };
    for (const CredentialsCase& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<SimpleCredentialsDialog> dialog =
                new SimpleCredentialsDialog("Proxy Authentication", "text", "anna", "secret", nullptr);
        QSignalSpy provided(dialog.data(), &SimpleCredentialsDialog::credentialsProvided);
        dialog->show();
        QTimer::singleShot(0, dialog, [dialog, &c] { c.answer(dialog); });
        const int run = dialog->contents()->exec();
        EXPECT_EQ(run, c.expectedRun);
        if (c.expectedAnswer.isEmpty()) {
            EXPECT_EQ(provided.count(), 0);
        } else {
            ASSERT_EQ(provided.count(), 1);
            EXPECT_EQ(provided.at(0).at(0).toString(), c.expectedAnswer.at(0));
            EXPECT_EQ(provided.at(0).at(1).toString(), c.expectedAnswer.at(1));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(dialog.isNull(), c.closes);
        delete dialog.data();
    }
}

TEST(SimpleCredentialsDialog, FormWindowAndReturnInTheUserName)
{
    auto* dialog = new SimpleCredentialsDialog("Proxy Authentication",
                                               "Proxy authentication required for server: 10.0.0.1:3128", "", "",
                                               nullptr);
    const auto& form = dialog->form();
    EXPECT_EQ(dialog->windowTitle(), "Proxy Authentication");
    EXPECT_EQ(form.titleLabel->text(), "Proxy authentication required for server: 10.0.0.1:3128");
    EXPECT_EQ(form.usernameLabel->text(), "Username");
    EXPECT_EQ(form.passwordLabel->text(), "Password");
    EXPECT_EQ(form.okButton->text(), "OK");
    EXPECT_EQ(form.cancelButton->text(), "Cancel");
    EXPECT_EQ(form.passwordEdit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog->contents()->maximumSize(), QSize(400, 300));
    EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);

    dialog->show();
    QApplication::setActiveWindow(dialog);
    form.usernameEdit->setFocus();
    QTest::keyClick(form.usernameEdit, Qt::Key_Return);
    EXPECT_TRUE(form.passwordEdit->hasFocus());
    delete dialog;
}

struct GroupNameCase {
    const char* name;
    QString initial;
    QString typed; // replaces the text when not null
    bool okEnabled;
    QString answer; // null: Return gives nothing and the dialog stays
};

TEST(GroupNameInput, OkFollowsTheTrimmedTextAndTheAnswerIsTrimmed)
{
    const GroupNameCase cases[] = {
        {"new group, nothing typed", QString(), QString(), false, QString()},
        {"blanks only", QString(), "    ", false, QString()},
        {"blanks around", QString(), "  Friends  ", true, "Friends"},
        {"existing name kept", "Family", QString(), true, "Family"},
        {"too long is cut to 256", QString(300, QLatin1Char('g')), QString(), true, QString(256, QLatin1Char('g'))},
    };
    for (const GroupNameCase& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<Widgets::GroupNameInput> input = new Widgets::GroupNameInput(c.initial, false, nullptr);
        QSignalSpy accepted(input.data(), &Widgets::InputWidget::accepted);
        QLineEdit* edit = input->form().nameEdit;
        if (!c.typed.isNull()) {
            edit->selectAll();
            QTest::keyClicks(edit, c.typed);
        }
        EXPECT_EQ(input->form().buttonBox->button(QDialogButtonBox::Ok)->isEnabled(), c.okEnabled);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (c.answer.isNull()) {
            EXPECT_EQ(accepted.count(), 0);
            ASSERT_FALSE(input.isNull());
            delete input.data();
        } else {
            ASSERT_EQ(accepted.count(), 1);
            EXPECT_EQ(accepted.at(0).at(0).toString(), c.answer);
            EXPECT_TRUE(input.isNull()) << "closed and deleted";
        }
    }
}

TEST(GroupNameInput, TextsCancelAndLanguageChange)
{
    struct {
        QString name;
        const char* title;
        const char* label;
    } texts[] = {{QString(), "New Group", "Enter a group name"}, {"Work", "Edit Group", "Edit group name"}};
    for (const auto& t : texts) {
        auto* input = new Widgets::GroupNameInput(t.name, false, nullptr);
        EXPECT_EQ(input->windowTitle(), t.title);
        EXPECT_EQ(input->form().nameLabel->text(), t.label);
        EXPECT_EQ(input->getHelpContext(), "addGroup");
        // A language change sets the texts again.
        input->setWindowTitle("x");
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(input, &change);
        EXPECT_EQ(input->windowTitle(), t.title);
        delete input;
    }

    QPointer<Widgets::GroupNameInput> input = new Widgets::GroupNameInput("Work", false, nullptr);
    QSignalSpy accepted(input.data(), &Widgets::InputWidget::accepted);
    input->show();
    input->form().buttonBox->button(QDialogButtonBox::Cancel)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(input.isNull());
    EXPECT_EQ(accepted.count(), 0);
}

} // namespace
