#include "tests/support/qml/QmlFaultGate.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlError>
#include <QSet>

#include <gtest/gtest.h>

#include <cstdio>

namespace TestSupport {
namespace QmlFaultGate {

namespace {

// The kinds of QML engine lines that are faults of the program's QML.
const QRegularExpression& faultKinds()
{
    static const QRegularExpression kinds(QStringLiteral(
            "TypeError|ReferenceError|is not a function|Cannot assign to|Cannot read property|Unable to assign"
            "|Failed to get image from provider|Cannot open:? qrc:|is not a type|Binding loop detected"));
    return kinds;
}

// Lines of a fault kind that are accepted, each with why. None of them may stand for a fault of the
// program's QML: only lines that Qt's own modules print for reasons outside the program belong here.
struct Accepted {
    const char* pattern;
    const char* why;
};
const Accepted kAccepted[] = {
    // (empty: no line of a fault kind is accepted today)
    {nullptr, nullptr},
};

bool accepted(const QString& line)
{
    for (const Accepted& entry : kAccepted) {
        if (entry.pattern && QRegularExpression(QLatin1String(entry.pattern)).match(line).hasMatch())
            return true;
    }
    return false;
}

QMutex gateMutex;
QtMessageHandler nextHandler = nullptr;
QStringList outside;
// The lines already reported in the running test (the handler and the engine's signal both see
// a warning that is printed).
QSet<QString> reportedInTest;
struct Expectation {
    QRegularExpression line;
    int seen = 0;
    bool active = true;
};
QList<Expectation> expectations;
QPointer<QQmlEngine> watchedShared;
QQmlEngine* (*sharedEngine)() = nullptr;
bool installed = false;

// True when an expectation takes the line.
bool expected(const QString& line)
{
    for (Expectation& e : expectations) {
        if (e.active && e.line.match(line).hasMatch()) {
            ++e.seen;
            return true;
        }
    }
    return false;
}

void reportToGoogleTest(const QString& line)
{
    {
        QMutexLocker lock(&gateMutex);
        if (expected(line))
            return;
        if (::testing::UnitTest::GetInstance()->current_test_info() == nullptr) {
            if (!outside.contains(line))
                outside << line;
            return;
        }
        if (reportedInTest.contains(line))
            return;
        reportedInTest.insert(line);
    }
    // The failure is placed at the QML line the engine names ("qrc:/x.qml:12: TypeError: ...").
    static const QRegularExpression where(QStringLiteral("^(\\S+\\.(?:qml|js)):(\\d+)"));
    const QRegularExpressionMatch at = where.match(line);
    if (at.hasMatch()) {
        const std::string file = at.captured(1).toStdString();
        ADD_FAILURE_AT(file.c_str(), at.captured(2).toInt()) << "QML fault: " << line.toStdString();
    } else {
        ADD_FAILURE() << "QML fault: " << line.toStdString();
    }
}

void gateHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && isFault(message))
        reportToGoogleTest(message);
    QtMessageHandler next;
    {
        QMutexLocker lock(&gateMutex);
        next = nextHandler;
    }
    if (next)
        next(type, context, message);
}

// Puts the gate's handler on top again when someone installed another since.
void reinstall()
{
    const QtMessageHandler previous = qInstallMessageHandler(gateHandler);
    if (previous != gateHandler) {
        QMutexLocker lock(&gateMutex);
        nextHandler = previous;
    }
}

void watchShared()
{
    QQmlEngine* shared = sharedEngine ? sharedEngine() : nullptr;
    if (shared && shared != watchedShared) {
        watchedShared = shared;
        watch(shared, reportToGoogleTest);
    }
}

class Listener : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override
    {
        {
            QMutexLocker lock(&gateMutex);
            reportedInTest.clear();
        }
        reinstall();
        watchShared();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        reinstall();
        watchShared();
    }
};

} // namespace

bool isFault(const QString& line)
{
    return faultKinds().match(line).hasMatch() && !accepted(line);
}

QStringList faultsIn(const QString& text)
{
    QStringList faults;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (isFault(line))
            faults << line;
    }
    return faults;
}

void watch(QQmlEngine* engine, void (*report)(const QString& line))
{
    QObject::connect(engine, &QQmlEngine::warnings, engine, [report](const QList<QQmlError>& warnings) {
        for (const QQmlError& warning : warnings) {
            const QString line = warning.toString();
            if (isFault(line))
                report(line);
        }
    });
}

void installForGoogleTest(QQmlEngine* (*shared)())
{
    if (installed)
        return;
    installed = true;
    sharedEngine = shared;
    reinstall();
    watchShared();
    ::testing::UnitTest::GetInstance()->listeners().Append(new Listener);
}

QStringList faultsOutsideTests()
{
    QMutexLocker lock(&gateMutex);
    return outside;
}

int verdict(int result)
{
    const QStringList faults = faultsOutsideTests();
    for (const QString& line : faults)
        std::fprintf(stderr, "QML fault outside a test: %s\n", line.toUtf8().constData());
    return faults.isEmpty() ? result : (result ? result : 1);
}

ExpectedFault::ExpectedFault(const QRegularExpression& line)
{
    QMutexLocker lock(&gateMutex);
    m_Index = expectations.size();
    expectations.append(Expectation{line, 0, true});
}

ExpectedFault::~ExpectedFault()
{
    int count = 0;
    QString pattern;
    {
        QMutexLocker lock(&gateMutex);
        expectations[m_Index].active = false;
        count = expectations[m_Index].seen;
        pattern = expectations[m_Index].line.pattern();
        while (!expectations.isEmpty() && !expectations.last().active)
            expectations.removeLast();
    }
    EXPECT_GT(count, 0) << "the expected QML fault never came: " << pattern.toStdString();
}

int ExpectedFault::seen() const
{
    QMutexLocker lock(&gateMutex);
    return expectations[m_Index].seen;
}

} // namespace QmlFaultGate
} // namespace TestSupport
