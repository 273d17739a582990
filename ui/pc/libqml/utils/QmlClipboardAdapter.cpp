/*
 * Moves plain text between QML and the system clipboard and cuts it down to what can be dialled.
 * The clipboard getters pass the current text to static functions that work on their arguments
 * alone; phone numbers are first filtered by a list of allowed characters and then lose their
 * inner plus signs.
 */
#include "ui/pc/libqml/utils/QmlClipboardAdapter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>

namespace {

// Drops every "+" that follows another character: only a leading "+" stays.
QString keepLeadingPlusOnly(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('+') && i > 0)
            continue;
        result += text.at(i);
    }
    return result;
}

QString keepOnly(const QString& text, const QString& allowed)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (allowed.contains(c))
            result += c;
    }
    return result;
}

// QChar::isLetter would also accept letters beyond a to z, such as é.
bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

} // namespace

QmlClipboardAdapter::QmlClipboardAdapter(QObject* parent)
    : QObject(parent), m_Clipboard(QGuiApplication::clipboard())
{
}

void QmlClipboardAdapter::setText(QString text, bool setSelection)
{
    m_Clipboard->setText(text, QClipboard::Clipboard);
    if (setSelection && m_Clipboard->supportsSelection())
        m_Clipboard->setText(text, QClipboard::Selection);
}

QString QmlClipboardAdapter::getText()
{
    return m_Clipboard->text();
}

QString QmlClipboardAdapter::getDialpadText(bool allowDtmf, bool formatForPasting)
{
    return dialpadText(m_Clipboard->text(), allowDtmf, formatForPasting);
}

QString QmlClipboardAdapter::getPhoneNumberOrTelUri()
{
    return phoneNumberOrTelUri(m_Clipboard->text());
}

QString QmlClipboardAdapter::dialpadText(const QString& text, bool allowDtmf, bool formatForPasting)
{
    QString input = text;
    if (allowDtmf && formatForPasting) {
        // Each run of a letter followed by letters, blanks and colons becomes one pause; scanned
        // by hand, so a long clipboard text costs no recursion.
        QString paused;
        paused.reserve(input.size());
        // "Call 555 ext: 12" turns into ",555 ,12"; dropping the leading pause and filtering out
        // the blank leaves "555,12". Blanks and colons extend a run but do not start one, so "555
        // 12" gains no pause.
        for (int i = 0; i < input.size();) {
            if (isAsciiLetter(input.at(i))) {
                int j = i + 1;
                while (j < input.size()
                       && (isAsciiLetter(input.at(j)) || input.at(j) == QLatin1Char(' ')
                           || input.at(j) == QLatin1Char(':')))
                    ++j;
                paused += QLatin1Char(',');
                i = j;
            } else {
                paused += input.at(i++);
            }
        }
        int leading = 0;
        while (leading < paused.size() && paused.at(leading) == QLatin1Char(','))
            ++leading;
        input = paused.mid(leading);
    }
    const QString allowed = allowDtmf ? QStringLiteral("0123456789+#*,") : QStringLiteral("0123456789+");
    // Filtering first matters: "(+1) 23" becomes "+123" because the bracket is gone before the
    // plus is judged. In the other order the plus would be lost.
    return keepLeadingPlusOnly(keepOnly(input, allowed));
}

QString QmlClipboardAdapter::phoneNumberOrTelUri(const QString& text)
{
    // Blanks in front would keep the scheme from matching at the start.
    const QString trimmed = text.trimmed();
    static const QRegularExpression uriScheme(QStringLiteral("^(sip|sips|tel):"));
    if (uriScheme.match(trimmed).hasMatch()) {
        QString result;
        // In a URI a plus is kept wherever it stands, while blanks and brackets go: "tel:+1 (555)
        // 12" gives "tel:+155512".
        for (const QChar c : trimmed) {
            if (isAsciiLetter(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                || QStringLiteral("@.+;=:-").contains(c))
                result += c;
        }
        return result;
    }
    // Unlike dialpadText this keeps the hyphen: "+49 (30) 12-3" gives "+493012-3".
    return keepLeadingPlusOnly(keepOnly(trimmed, QStringLiteral("1234567890+#*-")));
}
