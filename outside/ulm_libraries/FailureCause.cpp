/*
 * Maps an error's text and description to one readable cause by searching for known phrases,
 * ignoring case. The first matching group wins, so the order of the tests is part of the result.
 */
#include "outside/ulm_libraries/FailureCause.h"

namespace Ulm {
namespace Communications {

QString failureCause(const std::string& errorText, const std::string& errorDescription, const QString& host)
{
    // Joined so that a phrase in either text is found; anything past 4096 characters is not
    // searched.
    const QString said = (QString::fromStdString(errorText) + QLatin1Char(' ')
                          + QString::fromStdString(errorDescription))
                             .left(4096);
    const auto has = [&said](const char* words) { return said.contains(QLatin1String(words), Qt::CaseInsensitive); };
    const QString server = host.isEmpty() ? QStringLiteral("the server") : host;
    // Comes before the TLS test: "SSL error: certificate verify failed" matches both and should
    // name the certificate.
    if (has("is not trusted") || has("certificate verify failed") || has("certificate"))
        return QStringLiteral("the certificate of %1 is not trusted (it does not chain to caFile)").arg(server);
    if (has("Login error") || has("AUTHENTICATIONFAILED") || has("login failed") || has("refused the login"))
        return QStringLiteral("%1 refused the login (user or password)").arg(server);
    // Also ahead of the general TLS case, whose message would lack the hint about implicit TLS.
    if (has("no greeting"))
        return QStringLiteral("TLS handshake failed with %1: it sent no IMAP greeting (a port of implicit TLS? "
                              "then tls=implicit in the account's section)")
            .arg(server);
    if (has("TLS handshake failed") || has("STARTTLS failed") || has("SSL error"))
        return QStringLiteral("TLS handshake failed with %1").arg(server);
    if (has("Folder not found"))
        return QStringLiteral("the mailbox is missing on %1").arg(server);
    if (has("Connection error") || has("cannot connect") || has("Connection refused") || has("timed out")
        || has("timeout") || has("Host not found") || has("No route"))
        return QStringLiteral("%1 is not reachable").arg(server);
    // A null string tells the caller that no known phrase matched.
    return QString();
}

} // namespace Communications
} // namespace Ulm
