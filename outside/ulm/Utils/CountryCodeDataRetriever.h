#pragma once

#include <QString>

namespace Ulm {
namespace Utils {

// The core's source of the user's country code and dialling prefix, used where phone numbers are
// compared. The stand-in holds what a test or the demo sets: country code "1" and no prefix at
// first.
class CountryCodeDataRetriever
{
public:
    QString getCountryCode() const { return m_CountryCode; }
    QString getPrefix() const { return m_Prefix; }

    // Control surface.
    void setCountryCode(const QString& code) { m_CountryCode = code; }
    void setPrefix(const QString& prefix) { m_Prefix = prefix; }

private:
    QString m_CountryCode = QStringLiteral("1");
    QString m_Prefix;
};

} // namespace Utils
} // namespace Ulm
