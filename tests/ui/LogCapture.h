#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace UiTest {

// Collects the program's log lines while it lives (and still lets Qt's default handler print).
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines of one level ("critical", "warning", "debug", "info").
    QStringList lines(QtMsgType type) const;
    bool contains(QtMsgType type, const QString& text) const;
    int count(QtMsgType type, const QString& text) const;
    // Lines that begin with the text (failed preconditions end with their function and file).
    bool containsStart(QtMsgType type, const QString& text) const;
    int countStart(QtMsgType type, const QString& text) const;
    void clear();
};

} // namespace UiTest
