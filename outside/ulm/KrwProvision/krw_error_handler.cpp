/*
 * Looks up error texts in a small fixed table, by code and status together or by code alone. Where
 * the table has no match the lookups return an empty result, and
 * getUnknownErrorMessageForRequestType() offers a general sentence that never depends on the
 * table.
 */
#include "outside/ulm/KrwProvision/krw_error_handler.h"

namespace Ulm {
namespace KrwProvision {
namespace {

// One row of the table; codes and statuses are kept as text because they are compared with the
// strings passed in.
struct ErrorText {
    const char* code;
    const char* status;
    const char* message;
    const char* description;
};

// A few of the carrier's codes, enough for the demo and the tests.
const ErrorText kErrors[] = {
    {"1001", "404", "Phone Number Not Found", "The phone number you entered is not registered for this service."},
    {"1002", "401", "Incorrect PIN", "The PIN you entered is not correct. Check the e-mail and try again."},
    {"1003", "409", "Device Limit Reached", "This phone number is already active on the maximum number of devices."},
    {"1004", "500", "Service Unavailable", "The service is not available right now. Please try again later."},
};

} // namespace

QJsonObject krw_error_handler::getErrorDetailForErrorIdAndStatusCode(const QString& errorCode,
                                                                     const QString& statusCode)
{
    for (const ErrorText& error : kErrors) {
        // Both must match exactly: "1002" with "401" finds the PIN row, while "1002" with "500"
        // finds none and ends in the empty object.
        if (errorCode == QLatin1String(error.code) && statusCode == QLatin1String(error.status))
            return QJsonObject{{QStringLiteral("errorMessage"), QString::fromUtf8(error.message)},
                               {QStringLiteral("errorDescription"), QString::fromUtf8(error.description)}};
    }
    return QJsonObject();
}

QString krw_error_handler::getErrorMessageForErrorCode(const QString& errorCode)
{
    for (const ErrorText& error : kErrors) {
        // The status plays no part here, so the first row with the code wins; a second row with
        // the same code would never be reached.
        if (errorCode == QLatin1String(error.code))
            return QString::fromUtf8(error.description);
    }
    return QString();
}

QString krw_error_handler::getUnknownErrorMessageForRequestType(KrwNetwork::Enums::KrwRequestType requestType)
{
    using Type = KrwNetwork::Enums::KrwRequestType;
    switch (requestType) {
    case Type::RequestPin:
        return QStringLiteral("We could not send your PIN. Please try again.");
    case Type::ActivateDevice:
        return QStringLiteral("We could not activate this device. Please try again.");
    case Type::FetchConfiguration:
        return QStringLiteral("We could not load your service configuration. Please try again.");
    // Covers the remaining kinds, NoRequest and Unknown included, so the result is never empty.
    default:
        return QStringLiteral("Something went wrong. Please try again.");
    }
}

} // namespace KrwProvision
} // namespace Ulm
