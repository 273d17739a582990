#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QQmlEngine;

namespace TestSupport {

// Turns the QML engine's faults into failing tests. A QML warning of a fault kind (a TypeError,
// ReferenceError, a call of something that is not a function, an assignment or read that cannot
// be done, an image a provider does not give, a qrc: file that cannot be opened, a type that is
// not known, a binding loop) fails the test that is running, with the line in the failure; one
// that comes between tests fails the test program. Test programs that load program QML install
// the gate once, after anything that installs a message handler of its own at start-up.
namespace QmlFaultGate {

// Whether a log line is a QML fault of the kinds above, and not one of the accepted lines.
bool isFault(const QString& line);

// The faults among the lines of a text (the output of a program run in a process of its own).
QStringList faultsIn(const QString& text);

// GoogleTest programs: installs the message handler (passing every line on to the handler before
// it), watches the warnings of the engine that sharedEngine gives (the program's shared engine;
// none by default), and adds a listener that puts the handler back on top at each test's start
// and end (the program installs handlers of its own when logging is switched).
void installForGoogleTest(QQmlEngine* (*sharedEngine)() = nullptr);

// Watches one engine's warnings (lines that reach no message handler, as in Qt's QML test runner).
// report is called with each fault line.
void watch(QQmlEngine* engine, void (*report)(const QString& line));

// The faults that came while no test ran; a program's exit code counts them.
QStringList faultsOutsideTests();
int verdict(int result);

// A test that causes a fault on purpose (to see that the program reports it) names the line it
// expects while the scope lives; the line then fails nothing. Every expected line must come.
class ExpectedFault
{
public:
    explicit ExpectedFault(const QRegularExpression& line);
    ~ExpectedFault();
    ExpectedFault(const ExpectedFault&) = delete;
    ExpectedFault& operator=(const ExpectedFault&) = delete;
    int seen() const;

private:
    int m_Index;
};

} // namespace QmlFaultGate
} // namespace TestSupport
