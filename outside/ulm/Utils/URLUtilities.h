#pragma once

#include <QRegularExpression>
#include <QUrl>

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
    // A web address the program may open: valid, http or https, with a host.
    static bool validateURL(const QUrl& url)
    {
        return url.isValid() && !url.host().isEmpty()
                && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
    }
};

} // namespace Utils
} // namespace Ulm
