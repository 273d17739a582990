// Connections made in code are checked: a failure is logged in the program's fixed form at the
// critical level and the code goes on.
#include "ui/pc/Utils/Checks.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/QtPrinting.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Puts a table of connection attempts through ULM_CONNECT, in string form and in member-pointer
// form, and compares the returned bool and the captured critical log lines with each row. The
// timer and the receiver are shared by the rows, so what the successful rows connect outlasts the
// loop. The end of the test fires the timer once and counts the slot calls to prove those
// connections are live.
class Receiver : public QObject {
    Q_OBJECT
public slots:
    void onTimeout() { ++calls; }

public:
    int calls = 0;
};

TEST(ConnectionCheck, FailuresAreLoggedInTheFixedForm)
{
    QTimer timer;
    Receiver receiver;
    Receiver* nullReceiver = nullptr;
    // Left unset on purpose: a QPointer holds null both here and after its target is destroyed, so
    // the row needs no real deletion.
    QPointer<Receiver> gone;
    QTimer* nullSender = nullptr;

    struct Case {
        const char* name;
        std::function<bool()> connect;
        bool made;
        QString logged; // empty: nothing logged
    };
    // The expected texts repeat the macro's arguments as spelled in the lambdas, so renaming a
    // local such as nullSender changes the text to expect as well.
    const Case cases[] = {
        {"made", [&] { return ULM_CONNECT(&timer, &QTimer::timeout, &receiver, &Receiver::onTimeout); }, true, {}},
        {"made with a type",
         [&] {
             return ULM_CONNECT(&timer, &QTimer::timeout, &receiver, &Receiver::onTimeout, Qt::QueuedConnection);
         },
         true, {}},
        {"unknown slot",
         [&] { return ULM_CONNECT(&timer, SIGNAL(timeout()), &receiver, SLOT(noSuchSlot())); }, false,
         "QObject::connect( (&timer), (SIGNAL(timeout())), (&receiver), (SLOT(noSuchSlot())) ) failed"},
        {"unknown slot with a type",
         [&] {
             return ULM_CONNECT(&timer, SIGNAL(timeout()), &receiver, SLOT(noSuchSlot()), Qt::QueuedConnection);
         },
         false,
         "QObject::connect( (&timer), (SIGNAL(timeout())), (&receiver), (SLOT(noSuchSlot())), "
         "Qt::QueuedConnection ) failed"},
        {"null sender",
         [&] { return ULM_CONNECT(nullSender, &QTimer::timeout, &receiver, &Receiver::onTimeout); }, false,
         "QObject::connect( (nullSender), (&QTimer::timeout), (&receiver), (&Receiver::onTimeout) ) failed"},
        {"null receiver",
         [&] { return ULM_CONNECT(&timer, &QTimer::timeout, nullReceiver, &Receiver::onTimeout); }, false,
         "(nullReceiver) failed. \"Signal receiver must not be NULL because it causes a crash.\""},
        {"deleted guarded receiver",
         [&] { return ULM_CONNECT(&timer, &QTimer::timeout, gone, &Receiver::onTimeout, Qt::DirectConnection); },
         false, "(gone) failed. \"Signal receiver must not be NULL because it causes a crash.\""},
        {"functor on a null sender",
         [&] { return ULM_CONNECT(nullSender, &QTimer::timeout, [] {}); }, false,
         "QObject::connect( (nullSender), (&QTimer::timeout), ([] {}) ) failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made before c.connect() runs, and anew per row, so a line belongs to exactly one
        // attempt.
        UiTest::LogCapture log;
        EXPECT_EQ(c.connect(), c.made);
        if (c.logged.isEmpty())
            EXPECT_TRUE(log.lines(QtCriticalMsg).isEmpty()) << log.lines(QtCriticalMsg).join('\n').toStdString();
        else
            EXPECT_EQ(log.lines(QtCriticalMsg), QStringList{c.logged});
    }

    // The connections that were made work; the refused ones left nothing behind.
    timer.setSingleShot(true);
    // One firing reaches the slot twice: the first row's connection calls it directly, the second
    // row's Qt::QueuedConnection posts an event. The second processEvents() delivers that event if
    // the first pass has not.
    timer.start(0);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(receiver.calls, 2);
}

} // namespace

#include "ConnectionCheckTest.moc"
