// The sign-in prompts: proxy credentials through a real proxy that asks for Basic authentication,
// the failed service discovery and the rejected authorization.
#include "outside/ulm/IdPListModel.h"
#include "outside/ulm/LoginHandler.h"
#include "outside/ulm/NetworkProxy/SessionProxyFactory.h"
#include "outside/ulm/Simulator.h"
#include "tests/support/Tinyproxy.h"
#include "tests/ui/LoopbackPage.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/LogCapture.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Dialogs/SimpleCredentialsDialog.h"
#include "ui/pc/Utils/LoginUiHelper.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Dialogs::SimpleCredentialsDialog;

// The web server behind the proxy: every request gets "200 hello".
using Upstream = UiTest::LoopbackPage;

// A proxy that answers every request with 407 and the challenge header given (or none).
class ScriptedProxy : public QObject {
public:
    // Listens on a free port chosen by the system, so tests can run side by side; port() tells
    // which one. The challenge is a complete header line with its own line end, and an empty one
    // leaves the header out.
    explicit ScriptedProxy(QByteArray challenge)
        : m_Challenge(std::move(challenge))
    {
        m_Server.listen(QHostAddress::LocalHost);
        connect(&m_Server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting connections, so the queue is
            // emptied each time.
            while (QTcpSocket* socket = m_Server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A request can arrive in several pieces. What has come so far is kept in a
                    // property of the socket, and the answer waits for the blank line that ends
                    // the headers.
                    const QByteArray request = socket->property("request").toByteArray() + socket->readAll();
                    socket->setProperty("request", request);
                    if (!request.contains("\r\n\r\n"))
                        return;
                    // Counts complete requests, not connections. Each answer closes its
                    // connection, so a retry with credentials comes in on a new socket and is
                    // counted again.
                    ++m_Requests;
                    socket->write("HTTP/1.1 407 Proxy Authentication Required\r\n" + m_Challenge
                                  + "Content-Length: 0\r\nConnection: close\r\n\r\n");
                    // Closes only after the pending bytes are written, so the client receives the
                    // whole answer.
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    quint16 port() const { return m_Server.serverPort(); }
    int requests() const { return m_Requests; }

private:
    QTcpServer m_Server;
    QByteArray m_Challenge;
    int m_Requests = 0;
};

// Answers each credentials dialog that shows up with the next answer of the list; counts them.
class DialogAnswerer : public QObject {
public:
    using Answer = std::function<void(SimpleCredentialsDialog*)>;
    // A prompt blocks its caller in an event loop of its own, so the test cannot answer it in
    // sequence. This timer keeps firing inside that loop, looks for visible credentials dialogs
    // among the top-level windows and runs the next answer on each new one.
    explicit DialogAnswerer(QList<Answer> answers)
        : m_Answers(std::move(answers))
    {
        connect(&m_Timer, &QTimer::timeout, this, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<SimpleCredentialsDialog*>(widget);
                if (!dialog || !dialog->isVisible() || m_Seen.contains(dialog))
                    continue;
                // Marked as seen before the answer runs, so a timer tick while the answer is being
                // carried out does not handle the same dialog twice.
                m_Seen.insert(dialog);
                // Read before the answer, which may close the dialog.
                m_Texts << dialog->form().titleLabel->text();
                // With no answers left, a dialog is still counted but stays open. Tests therefore
                // add a spare cancel where an unexpected prompt would otherwise block them.
                if (!m_Answers.isEmpty())
                    m_Answers.takeFirst()(dialog);
            }
        });
        m_Timer.start(10);
    }
    int shown() const { return m_Seen.size(); }
    QStringList texts() const { return m_Texts; }

private:
    QTimer m_Timer;
    QList<Answer> m_Answers;
    QSet<QObject*> m_Seen;
    QStringList m_Texts;
};

// The strings are captured by value because the answer runs later, from the timer, when the
// caller's temporaries are gone.
DialogAnswerer::Answer typeAndOk(const QString& user, const QString& password)
{
    return [user, password](SimpleCredentialsDialog* dialog) {
        dialog->form().usernameEdit->setText(user);
        dialog->form().passwordEdit->setText(password);
        dialog->form().okButton->click();
    };
}

const DialogAnswerer::Answer cancel = [](SimpleCredentialsDialog* dialog) { dialog->form().cancelButton->click(); };

using UiTest::waitFor;

// Connects a real proxy, a web page behind it, the session's network factory and the helper that
// shows the prompts. The members are declared in order of dependency: the spy takes the helper's
// address, so it comes after it and is destroyed first.
class ProxyCredentials : public ::testing::Test {
protected:
    ProxyCredentials()
    {
        factory.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QString::fromStdString(proxy.host()), proxy.port()));
        // From here on the helper answers the factory's requests for proxy credentials; without
        // this connection no prompt would appear.
        helper.connectSessionProxyFactory(&factory);
    }

    // Fetches the upstream page through the proxy; the reply once it has finished.
    std::unique_ptr<QNetworkReply> fetch()
    {
        std::unique_ptr<QNetworkReply> reply(factory.get(upstream.url()));
        // Waiting keeps events running, which is what lets the prompt and the answerer's timer
        // work. The proxy's log is printed if the reply does not finish.
        EXPECT_TRUE(waitFor([&] { return reply->isFinished(); })) << proxy.log();
        return reply;
    }

    TestSupport::Tinyproxy proxy;
    Upstream upstream;
    Ulm::NetworkProxy::SessionProxyFactory factory;
    Utils::LoginUiHelper helper{nullptr, nullptr};
    QSignalSpy provided{&helper, &Utils::LoginUiHelper::proxyAuthenticationProvided};
};

TEST_F(ProxyCredentials, OkCarriesTheCredentialsThroughTheProxyAndTheFactoryKeepsThem)
{
    DialogAnswerer answerer({typeAndOk(QString::fromStdString(proxy.user()),
                                       QString::fromStdString(proxy.password()))});
    auto reply = fetch();
    EXPECT_EQ(reply->error(), QNetworkReply::NoError) << reply->errorString().toStdString();
    EXPECT_EQ(reply->readAll(), "hello");
    EXPECT_EQ(answerer.shown(), 1);
    EXPECT_EQ(answerer.texts(),
              QStringList{QStringLiteral("Proxy authentication required for server: 127.0.0.1:%1").arg(proxy.port())});
    // The signal carries the user name as its first argument and the proxy's host as its third.
    ASSERT_EQ(provided.count(), 1);
    EXPECT_EQ(provided.at(0).at(0).toString().toStdString(), proxy.user());
    EXPECT_EQ(provided.at(0).at(2).toString(), "127.0.0.1");

    // A later request of the session goes through without asking again.
    auto again = fetch();
    EXPECT_EQ(again->error(), QNetworkReply::NoError);
    // The answerer is still active, so a second prompt would have raised the count to 2.
    EXPECT_EQ(answerer.shown(), 1);
}

// Cancelling leaves the authenticator unfilled, so Qt ends the request with its proxy
// authentication error. The helper must also forget the dialog, so that a later request can open a
// new one.
TEST_F(ProxyCredentials, CancelFailsTheRequestAndProvidesNothing)
{
    DialogAnswerer answerer({cancel});
    auto reply = fetch();
    EXPECT_EQ(reply->error(), QNetworkReply::ProxyAuthenticationRequiredError);
    EXPECT_EQ(answerer.shown(), 1);
    EXPECT_EQ(provided.count(), 0);
    EXPECT_EQ(helper.proxyCredentialsDialog(), nullptr);
}

// tinyproxy refuses wrong credentials with 401 instead of asking again: the request fails after
// the one prompt.
TEST_F(ProxyCredentials, WrongCredentialsFailTheRequestAfterOnePrompt)
{
    // The cancel is a spare: it would close a second prompt, and the count of 1 below shows that
    // none came.
    DialogAnswerer answerer({typeAndOk("proxy-user", "wrong"), cancel});
    auto reply = fetch();
    EXPECT_NE(reply->error(), QNetworkReply::NoError);
    EXPECT_EQ(answerer.shown(), 1);
    // The signal reports what the user entered when OK was pressed, before the proxy has judged
    // it, so wrong credentials are provided too.
    EXPECT_EQ(provided.count(), 1);
}

// A proxy that asks again after refused credentials gets one prompt per refusal; Cancel ends it.
TEST(ProxyCredentialsPrompt, ProxyAskingAgainGetsOnePromptPerRefusalUntilCancel)
{
    // The sequence is: request 1 gets 407, the first prompt is answered with wrong credentials,
    // request 2 carries them and gets 407 again, and the second prompt is cancelled. That makes
    // two prompts, one set of provided credentials and two requests. The third answer is a spare.
    ScriptedProxy proxy("Proxy-Authenticate: Basic realm=\"proxy\"\r\n");
    Ulm::NetworkProxy::SessionProxyFactory factory;
    factory.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", proxy.port()));
    Utils::LoginUiHelper helper(nullptr, nullptr);
    helper.connectSessionProxyFactory(&factory);
    QSignalSpy provided(&helper, &Utils::LoginUiHelper::proxyAuthenticationProvided);
    DialogAnswerer answerer({typeAndOk("proxy-user", "wrong"), cancel, cancel});
    // Nothing has to listen at this address, because the scripted proxy answers by itself and
    // never connects onwards.
    std::unique_ptr<QNetworkReply> reply(factory.get(QUrl("http://127.0.0.1:9/")));
    ASSERT_TRUE(waitFor([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->error(), QNetworkReply::ProxyAuthenticationRequiredError);
    EXPECT_EQ(answerer.shown(), 2);
    EXPECT_EQ(provided.count(), 1);
    EXPECT_EQ(proxy.requests(), 2);
}

// Closes the session from inside the answer, while the prompt is still open. The request must then
// end as if cancelled, with no credentials provided.
TEST_F(ProxyCredentials, SessionClosingAbortsThePromptAndClosesIt)
{
    // Becomes null by itself when the dialog is destroyed, so it can be checked afterwards without
    // touching a dead object.
    QPointer<SimpleCredentialsDialog> seen;
    DialogAnswerer answerer({[&](SimpleCredentialsDialog* dialog) {
        seen = dialog;
        emit helper.sessionClosed();
    }});
    auto reply = fetch();
    EXPECT_EQ(reply->error(), QNetworkReply::ProxyAuthenticationRequiredError);
    EXPECT_EQ(answerer.shown(), 1);
    EXPECT_EQ(provided.count(), 0);
    // deleteLater() takes effect only in an event loop, and the test does not return to one here,
    // so the pending deletions are carried out explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(seen.isNull()) << "the prompt of the ended request is gone";
}

// Calls the helper directly, without a network. The first call blocks until its dialog is
// answered; a second call in the meantime must return at once, open no further dialog and leave
// its own authenticator alone.
TEST(ProxyCredentialsPrompt, SecondRequestWhileOpenOnlyRaisesTheOneDialog)
{
    Utils::LoginUiHelper helper(nullptr, nullptr);
    QSignalSpy provided(&helper, &Utils::LoginUiHelper::proxyAuthenticationProvided);
    const QNetworkProxy proxy(QNetworkProxy::HttpProxy, "proxy.example.com", 3128);
    QAuthenticator first;
    QAuthenticator second;
    // A marker value: if the second call filled in its authenticator, the name would change.
    second.setUser("untouched");
    // Stays -1 if the timer never fires, which is distinct from a count of 0 dialogs.
    int dialogsWhileOpen = -1;
    // Fires inside the event loop of the first call further down. The second request has to be
    // made before typeAndOk closes the dialog, or it would simply open a new one.
    QTimer::singleShot(50, &helper, [&] {
        helper.onRequestProxyCredentials(proxy, &second); // returns at once
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            count += qobject_cast<SimpleCredentialsDialog*>(widget) ? 1 : 0;
        dialogsWhileOpen = count;
        typeAndOk("anna", "pw")(helper.proxyCredentialsDialog());
    });
    helper.onRequestProxyCredentials(proxy, &first);
    EXPECT_EQ(dialogsWhileOpen, 1);
    EXPECT_EQ(first.user(), "anna");
    EXPECT_EQ(first.password(), "pw");
    EXPECT_EQ(second.user(), "untouched");
    ASSERT_EQ(provided.count(), 1);
    EXPECT_EQ(provided.at(0).at(2).toString(), "proxy.example.com");
}

// Covers a 407 with no challenge, an empty one, unreadable bytes and an unknown scheme. Qt finds
// no method to log in with, so it fails the request without asking for credentials, and the proxy
// sees a single request.
TEST(ProxyCredentialsPrompt, ChallengesQtCannotAnswerFailTheRequestWithoutAPrompt)
{
    const QByteArray challenges[] = {"", "Proxy-Authenticate: \r\n", "Proxy-Authenticate: \x01\xff garbage=\"\r\n",
                                     "Proxy-Authenticate: Unknown realm=x\r\n"};
    for (const QByteArray& challenge : challenges) {
        SCOPED_TRACE(challenge.toStdString());
        ScriptedProxy proxy(challenge);
        Ulm::NetworkProxy::SessionProxyFactory factory;
        factory.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", proxy.port()));
        Utils::LoginUiHelper helper(nullptr, nullptr);
        helper.connectSessionProxyFactory(&factory);
        // These answers should stay unused; they only keep a wrongly shown prompt from blocking
        // the test.
        DialogAnswerer answerer({cancel, cancel});
        std::unique_ptr<QNetworkReply> reply(factory.get(QUrl("http://127.0.0.1:9/")));
        ASSERT_TRUE(waitFor([&] { return reply->isFinished(); }));
        EXPECT_NE(reply->error(), QNetworkReply::NoError);
        EXPECT_EQ(answerer.shown(), 0);
        EXPECT_EQ(proxy.requests(), 1);
    }
}

// The boxes of a failed discovery, by the branded code and the reason.
TEST(LoginUiHelperNotices, FailedDiscoveryBoxes)
{
    struct Case {
        bool branded;
        bool incorrect;
        const char* title;
        const char* text;
        QStringList buttons;
    } cases[] = {
        {false, true, "Incorrect Access Code", "Incorrect access code. Please try again.", {"OK"}},
        {false, false, "Server Error", "Error occurred while connecting to server.\nPlease try again later.", {"OK"}},
        {true, true, "Incorrect Access Code", "Incorrect access code. Please try again.", {"Retry", "Exit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Ulm::Scenario scenario;
        scenario.accessCodeBranded = c.branded;
        Ulm::Simulator::setScenario(scenario);
        Ulm::LoginHandler handler;
        Utils::LoginUiHelper helper(&handler, nullptr);
        // Emitting the handler's signal directly stands in for a discovery that failed, so no
        // discovery has to run.
        emit handler.oylDiscoverFailed(c.incorrect);
        Dialogs::MessageWindow* box = UiTest::visibleMessageBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), c.title);
        EXPECT_EQ(box->ui_message_window_dialog.messageText->text(), c.text);
        QStringList buttons;
        for (QAbstractButton* button : box->ui_message_window_dialog.buttonBox->buttons())
            buttons << button->text();
        // Compared as sets, because the order of the buttons in a QDialogButtonBox depends on the
        // platform's style.
        EXPECT_EQ(QSet<QString>(buttons.begin(), buttons.end()), QSet<QString>(c.buttons.begin(), c.buttons.end()));
        if (c.branded) {
            for (QAbstractButton* button : box->ui_message_window_dialog.buttonBox->buttons()) {
                if (button->text() == "Retry")
                    button->click();
            }
            // Retry must start the discovery again exactly once.
            EXPECT_EQ(handler.discoveryStarts(), 1);
        }
        // Removed before the next round, so that visibleMessageBox() cannot find the box of the
        // previous case.
        delete box;
    }
    // The scenario is global, so the default is put back for the tests that follow.
    Ulm::Simulator::setScenario(Ulm::Scenario());
}

// The text depends only on whether the token is long-lived, the page only on the login state. The
// first and third case show the same text, yet state 9 opens the page on OK and state 11 does not.
TEST(LoginUiHelperNotices, SignedOutBoxOpensTheProviderPageOnlyWhenSignedOut)
{
    struct Case {
        bool longLivedToken;
        int state;
        const char* text;
        int opened;
    } cases[] = {
        {true, 9, "Your session has expired. Sign in again to continue.", 1},
        {false, 9,
         "You have been signed out. Either your login information has changed or there was a server error. Sign in "
         "again or contact your service provider if the problem persists.",
         1},
        {true, 11, "Your session has expired. Sign in again to continue.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Ulm::Scenario scenario;
        scenario.longLivedToken = c.longLivedToken;
        Ulm::Simulator::setScenario(scenario);
        Ulm::LoginHandler handler;
        handler.setLoginState(c.state);
        Utils::LoginUiHelper helper(&handler, nullptr);
        helper.onAuthorizationFailed();
        Dialogs::MessageWindow* box = UiTest::visibleMessageBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Signed Out");
        EXPECT_EQ(box->ui_message_window_dialog.messageText->text(), c.text);
        // The page is opened in response to OK, not when the box appears, so the count is read
        // after the click.
        box->ui_message_window_dialog.buttonBox->button(QDialogButtonBox::Ok)->click();
        EXPECT_EQ(handler.getIdPListModel()->openedCount(), c.opened);
        // Carries out deletions that the click left pending, so the next round starts without the
        // old box.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Ulm::Simulator::setScenario(Ulm::Scenario());
}

} // namespace
