/*
 * Writes the critical log lines for failed checks, assertions and signal connections. The
 * connection helpers receive the arguments of a connect call as source text, split it at the
 * top-level commas and pass the readable form on to checkFailed() or nullReceiver(). No state is
 * kept between calls.
 */
#include "ui/pc/Utils/Checks.h"

namespace Ulm {

// Hands ok back unchanged, so a call can wrap a condition. Only a false one is logged.
bool checkFailed(bool ok, const char* text)
{
    if (!ok)
        qCCritical(appUlm).noquote() << text << "failed";
    return ok;
}

const char* failedAssertionText(FailedAssertion outcome)
{
    switch (outcome) {
    case FailedAssertion::Return: return "failed. Returning from failed assertion";
    case FailedAssertion::ReturnValue: return "failed. Returning from failed assertion with return value";
    case FailedAssertion::Continue: return "failed. continue with failed assertion";
    case FailedAssertion::Break: return "failed. break with failed assertion";
    }
    // Reached only by a value outside the four enumerators.
    return "failed";
}

void failedAssertion(const char* expression, FailedAssertion outcome, const char* function, const char* file)
{
    qCCritical(appUlm).noquote() << expression << failedAssertionText(outcome) << function << file;
}

// Always returns false, so it can stand in for the result of a connection.
bool nullReceiver(const char* receiverText)
{
    qCCritical(appUlm).noquote() << receiverText
                                 << "failed. \"Signal receiver must not be NULL because it causes a crash.\"";
    return false;
}

namespace Detail {

// Splits only at commas outside quotes and brackets: "a, f(b, c), d" gives "a", "f(b, c)" and "d".
QStringList splitArguments(const char* argumentsText)
{
    const QString text = QString::fromUtf8(argumentsText);
    QStringList arguments;
    int depth = 0;
    QChar quote;
    int start = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            // Skips the escaped character, so an escaped quote does not end the literal.
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            quote = c;
        else if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{'))
            ++depth;
        else if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}'))
            --depth;
        else if (c == QLatin1Char(',') && depth == 0) {
            arguments << text.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    // No comma follows the last argument. Empty text therefore yields one empty string.
    arguments << text.mid(start).trimmed();
    return arguments;
}

QString connectText(const QStringList& arguments)
{
    QStringList parts;
    // The first four arguments get parentheses, later ones do not.
    for (int i = 0; i < arguments.size(); ++i)
        parts << (i < 4 ? QLatin1Char('(') + arguments.at(i) + QLatin1Char(')') : arguments.at(i));
    return QStringLiteral("QObject::connect( ") + parts.join(QStringLiteral(", ")) + QStringLiteral(" )");
}

bool connectFailed(const char* argumentsText)
{
    return checkFailed(false, connectText(splitArguments(argumentsText)).toUtf8().constData());
}

bool receiverIsNull(const char* argumentsText)
{
    const QStringList arguments = splitArguments(argumentsText);
    // value(2) gives an empty string when there are fewer than three arguments.
    return nullReceiver((QLatin1Char('(') + arguments.value(2) + QLatin1Char(')')).toUtf8().constData());
}

} // namespace Detail
} // namespace Ulm
