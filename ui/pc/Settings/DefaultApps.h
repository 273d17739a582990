#pragma once

#include <QString>

namespace Utils {

// The desktop's default programs.
class DefaultApps {
public:
    // Whether a default handler is registered for the URL scheme (the x-scheme-handler MIME
    // default of the user's or the system's mimeapps.list).
    static bool isDefaultAppSetForProtocol(const QString& protocol);
};

} // namespace Utils
