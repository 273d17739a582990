#pragma once

#include "outside/ulm/KrwNetwork/Enums.h"

#include <QJsonObject>
#include <QString>

namespace Ulm {
namespace KrwProvision {

// The carrier's texts for the error codes its back end answers with.
class krw_error_handler {
public:
    // {"errorMessage", "errorDescription"} for a code and HTTP status the carrier knows; an empty
    // object otherwise.
    static QJsonObject getErrorDetailForErrorIdAndStatusCode(const QString& errorCode, const QString& statusCode);
    // The message of a code, empty when the carrier has none.
    static QString getErrorMessageForErrorCode(const QString& errorCode);
    // What to say when nothing better is known about a failed request of that kind.
    static QString getUnknownErrorMessageForRequestType(KrwNetwork::Enums::KrwRequestType requestType);
};

} // namespace KrwProvision
} // namespace Ulm
