// A run leaves no fault in the log: an incoming call that is answered and ended, a chat that ends
// and a new sign-in (which loads the main window anew) log no failed condition of the program and
// no binding on a property that never announces a change.
#include "tests/journeys/Journey.h"

#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Sessions/SessionScript.h"
#include "ui/pc/TesselApplication.h"

#include <QStringList>

#include <atomic>
#include <mutex>

#include <gtest/gtest.h>

namespace {

using Journey::Program;

std::mutex capturedMutex;
QStringList captured;
// Set once the capture is installed, while other threads may already log through it.
std::atomic<QtMessageHandler> before{nullptr};

void capture(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        const std::lock_guard<std::mutex> lock(capturedMutex);
        captured << message;
    }
    if (const QtMessageHandler chained = before.load())
        chained(type, context, message);
}

QStringList faults()
{
    const std::lock_guard<std::mutex> lock(capturedMutex);
    QStringList found;
    for (const QString& line : qAsConst(captured))
        if (line.contains(QLatin1String("!m_Calls.contains(call)")) || line.contains(QLatin1String("( sess != m_Session ) failed"))
            || line.contains(QLatin1String("depends on non-NOTIFYable properties"))
            || line.contains(QLatin1String("QML::MainWindow::appTitle")))
            found << line;
    return found;
}

TEST(LogJourney, CallsChatsAndANewSignInLogNoFaultOfTheProgram)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    before = qInstallMessageHandler(capture);
    struct Restore {
        ~Restore() { qInstallMessageHandler(before.load()); }
    } restore;

    Ulm::Sessions::SessionManagerBase* session = p.application()->currentSession();
    ASSERT_NE(session, nullptr);
    // An incoming call rings, is answered, and the caller hangs up.
    Ulm::Controllers::CommunicationSession* call =
            Ulm::Sessions::SessionScript::startCall(session, QStringLiteral("Ben Kato"), true, false);
    ASSERT_NE(call, nullptr);
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("callModalIncomingPanel")); }));
    Ulm::Sessions::SessionScript::answer(call);
    Ulm::Sessions::SessionScript::end(session, call);
    ASSERT_TRUE(p.waitFor([&] { return !p.visible(QStringLiteral("callModalIncomingPanel")); }));
    // A chat comes and goes.
    Ulm::Controllers::CommunicationSession* chat =
            Ulm::Sessions::SessionScript::startChat(session, QStringLiteral("Cleo Marsh"), true);
    ASSERT_NE(chat, nullptr);
    p.settle();
    Ulm::Sessions::SessionScript::end(session, chat);
    p.settle();
    // Signed out and in again: the main window is made and loaded anew.
    ASSERT_TRUE(p.signOut());
    ASSERT_TRUE(Program::signedIn().ready()) << p.why().toStdString();
    p.settle();
    EXPECT_EQ(faults(), QStringList()) << faults().join(QLatin1Char('\n')).toStdString();
}

} // namespace
