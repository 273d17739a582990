#pragma once

#include <QRegularExpression>

namespace Ulm {
namespace Utils {

// Stand-in of the core's URL helpers.
class URLUtilities
{
public:
    // Matches web addresses in free text: "http://", "https://", "ftp://" or "www." followed by
    // everything up to white space or a character that cannot end a link in prose.
    static const QRegularExpression& getUrlMatcher();
    static int getURLMaxLength();
    static int getPortMaxValue();
};

} // namespace Utils
} // namespace Ulm
