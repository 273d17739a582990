/*
 * Finds call links in a message text and checks single call URIs. callUrlsInMessage cuts the
 * message into tokens and returns those with a known prefix; examineCallUri decodes one URI,
 * builds the URL to call and judges it with the SIP parser. The two don't call each other. Message
 * and URI text goes through forLog before it is logged.
 */
#include "ui/pc/Startup/CallUrls.h"

#include "outside/hx2/Sip/Uri.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Utils/PhoneNumberParser.h"

#include <QUrl>

namespace Startup {
namespace {

const QString kTelPrefix = QStringLiteral("--tel:");
const QString kCalltoPrefix = QStringLiteral("--callto:");
const QString kCustomPrefix = QStringLiteral("--nimbra:");

// The positions where tokens begin: the start of the text, and every "--" at the start or after
// white space.
QList<int> tokenStarts(const QString& message)
{
    QList<int> starts{0};
    // "app --tel:123 --callto:bob" gives 0, 4 and 14. In "--tel:12--34" the inner dashes follow a
    // digit, so the token is not cut there.
    for (int at = message.indexOf(QLatin1String("--")); at >= 0; at = message.indexOf(QLatin1String("--"), at + 2)) {
        if (at == 0 || message.at(at - 1).isSpace()) {
            if (at != 0)
                starts << at;
        }
    }
    return starts;
}

// The parser needs a scheme, so callers put "sip:" or "tel:" in front of a bare address.
bool isValidSipOrTel(const QString& callUrl)
{
    return Hx::Sip::parseUri(callUrl).has_value();
}

} // namespace

// What another process sent, as it goes into the log: control characters (a decoded %00 or %0A
// among them) are written as \xNN, so that a link can neither cut the log file nor add lines to it.
QString forLog(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        // A line feed comes out as \x0a, padded to two digits.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

QList<MessageUrl> callUrlsInMessage(const QString& message)
{
    QList<MessageUrl> urls;
    const QList<int> starts = tokenStarts(message);
    for (int i = 0; i < starts.size(); ++i) {
        const int end = i + 1 < starts.size() ? starts.at(i + 1) : message.size();
        const QString token = message.mid(starts.at(i), end - starts.at(i));
        qCDebug(appUi).noquote() << QStringLiteral("Received message token: ") + forLog(token);
        QString name;
        // The first two prefixes must match in case; the third matches in any case.
        if (token.startsWith(kTelPrefix))
            name = QStringLiteral("AppRegistry::TELSCHEME_PREFIX");
        else if (token.startsWith(kCalltoPrefix))
            name = QStringLiteral("AppRegistry::CALLTOSCHEME_PREFIX");
        else if (token.startsWith(kCustomPrefix, Qt::CaseInsensitive))
            name = QStringLiteral("AppRegistry::CUSTOM_SCHEME_PREFIX");
        else
            continue;
        qCDebug(appUi).noquote() << name;
        // Trimming drops the space before the next token, and mid(2) the dashes: "--tel:123 "
        // becomes "tel:123".
        urls.append({name, token.trimmed().mid(2)});
    }
    return urls;
}

CallUriCheck examineCallUri(const QString& uri)
{
    CallUriCheck check;
    // The "Not supported" text is let through only to get its own outcome below; other schemes
    // return with the check as constructed.
    const bool supported = uri.startsWith(QLatin1String("tel:")) || uri.startsWith(QLatin1String("callto:"))
            || uri.startsWith(QLatin1String("Not supported"), Qt::CaseInsensitive);
    if (!supported)
        return check;

    check.decoded = QUrl::fromPercentEncoding(uri.toUtf8());
    qCDebug(appUi).noquote() << QStringLiteral("Utf8 string of Url after encoding: ") + forLog(check.decoded);
    if (check.decoded.startsWith(QLatin1String("Not supported"), Qt::CaseInsensitive)) {
        qCDebug(appUi) << "Can't handle call uri..";
        check.outcome = CallUriCheck::Outcome::NotSupported;
        return check;
    }

    // Decoding leaves a plainly written scheme as it was, so what is not callto: here is tel:. The
    // 7 and 4 below are the lengths of the two schemes.
    const bool callto = check.decoded.startsWith(QLatin1String("callto:"));
    // The scheme and every slash go.
    QString address = check.decoded.mid(callto ? 7 : 4);
    address.remove(QLatin1Char('/'));
    address = Ulm::Utils::PhoneNumberParser::normalizePhoneNumber(address);

    // An empty prefix leaves the address as it is. A tel: link gets "tel:" back, because its
    // scheme was cut off above.
    QString prefix;
    if (address.isEmpty() || address.startsWith(QLatin1String("sip:"))) {
        prefix = callto ? QString() : QStringLiteral("tel:");
    } else if (!callto) {
        prefix = QStringLiteral("tel:");
    } else if (!isValidSipOrTel(QStringLiteral("sip:") + address)) {
        qCDebug(appUi).noquote() << QStringLiteral("Uri is not valid: ") + forLog(address);
        if (!Ulm::Utils::PhoneNumberParser::isValidPhoneNumber(address)) {
            prefix = QStringLiteral("sip:");
            qCDebug(appUi).noquote() << QStringLiteral("Uri after adding sip: ") + prefix + forLog(address);
        }
    }
    check.callUrl = prefix + address;
    // The address keeps an added "sip:" but not "tel:": for "tel:" and "123", callUrl is "tel:123"
    // and address "123".
    check.address = prefix == QLatin1String("sip:") ? prefix + address : address;

    bool valid = false;
    // An empty address stays invalid, even though callUrl may then read "tel:". A bare callUrl
    // such as "123" is valid if it parses as "sip:123" or as "tel:123".
    if (!address.isEmpty()) {
        if (check.callUrl.startsWith(QLatin1String("tel:")) || check.callUrl.startsWith(QLatin1String("sip:")))
            valid = isValidSipOrTel(check.callUrl);
        else
            valid = isValidSipOrTel(QStringLiteral("sip:") + check.callUrl)
                    || isValidSipOrTel(QStringLiteral("tel:") + check.callUrl);
    }
    check.outcome = valid ? CallUriCheck::Outcome::Valid : CallUriCheck::Outcome::Invalid;
    return check;
}

} // namespace Startup
