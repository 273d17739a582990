#include "outside/ulm/Utils/URLUtilities.h"

namespace Ulm {
namespace Utils {

const QRegularExpression& URLUtilities::getUrlMatcher()
{
    // A link may contain any printable character but white space and the angle brackets and
    // double quote that delimit it in prose; trailing punctuation belongs to the sentence.
    static const QRegularExpression matcher(
        QStringLiteral("(?:(?:https?|ftp)://|www\\.)[^\\s<>\"]*[^\\s<>\".,;:!?')\\]]"),
        QRegularExpression::CaseInsensitiveOption);
    return matcher;
}

int URLUtilities::getURLMaxLength()
{
    return 2048;
}

int URLUtilities::getPortMaxValue()
{
    return 65535;
}

} // namespace Utils
} // namespace Ulm
