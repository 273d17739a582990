#pragma once

#include <QString>

namespace Ulm {
namespace Utils {

// Stand-in of the core's phone-number helper: a plain normaliser without numbering-plan knowledge.
class PhoneNumberParser
{
public:
    // Drops the visual separators people type (spaces, dashes, dots, slashes, parentheses) and a
    // "tel:" scheme; keeps a leading "+", digits, "*", "#", "," and letters (vanity numbers).
    static QString normalizePhoneNumber(const QString& number);
    // A number for a window title: ten digits (after an optional country code 1) as
    // "214.555.7878"; anything else as given.
    static QString getFormattedNumberForHeader(const QString& number);
};

} // namespace Utils
} // namespace Ulm
