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
    // A SIP address (a "sip:" scheme or an "@") is only trimmed.
    static QString normalizePhoneNumber(const QString& number);
    // A dialable number: an optional leading "+", then digits, "*", "#", "," and separators only,
    // with at least three digits; letters make no valid number here.
    static bool isValidPhoneNumber(const QString& number);
    // A number for a window title: ten digits (after an optional country code 1) as
    // "214.555.7878"; anything else as given.
    static QString getFormattedNumberForHeader(const QString& number);
    // A number as the views show it; the stand-in gives the dotted form of the window title.
    static QString getFormattedPhoneNumber(const QString& number);

    // The number in the form two spellings of one number are compared in: normalised as above,
    // then without a leading "+" and the country code, or without the dialling prefix (such as an
    // outside-line digit) in front of a longer number, then without a country code in front of
    // ten more digits. The flag is the core's own; the stand-in does not use it.
    static QString normalizePhoneNumberAndRemovePrefixes(const QString& number, const QString& countryCode,
                                                         const QString& prefix, bool flag);
    // The address a typed text can be called at: a SIP address trimmed, a valid number
    // normalised; any other text (a name) has none.
    static QString getCallableAddress(const QString& text);
};

} // namespace Utils
} // namespace Ulm
