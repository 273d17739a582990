#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Ulm {
namespace Configuration {

// The service configuration of the stand-in core: numbered values that the carrier provisions,
// each with the name the provisioning document gives it. A key never provisioned reads as an
// invalid QVariant.
class Config
{
public:
    Config() = default;
    virtual ~Config() = default;
    Config(const Config&) = default;
    Config& operator=(const Config&) = default;
    // A configuration read from its XML text (getXml()). The name and the two flags (print,
    // validate) are the core's and unused here: the program writes a configuration to its log
    // itself, secrets masked.
    Config(const QString& xml, const QString& name, bool print, bool validate);

    virtual QVariant value(int key) const { return m_Values.value(key); }
    void setValue(int key, const QVariant& value) { m_Values.insert(key, value); }
    // A value with its provisioning name (such as "sip-password"), as the XML text shows it.
    void setValue(int key, const QString& name, const QVariant& value);

    // Premium-rate numbers: the normalised number, a leading "+1" or "1" dropped, starts with
    // one of the codes ("900" and "976" unless set).
    virtual bool isPremiumCode(const QString& number) const;
    void setPremiumCodes(const QStringList& codes) { m_PremiumCodes = codes; }

    // The provisioned web buttons of the left pane (i = 0..3): the key of the value that enables
    // button i, the key of its position, and its configuration name ("webapp1".."webapp4").
    static int getWebButtonEnabledKey(int i) { return 620 + i; }
    static int getLeftPaneWebButtonKey(int i) { return 630 + i; }
    static QString getWebButtonConfName(int i) { return QStringLiteral("webapp%1").arg(i + 1); }

    // Whether the carrier provisions the directory (LDAP) credentials itself; control surface beside.
    bool hasLdapCredentials() const { return m_HasLdapCredentials; }
    void setHasLdapCredentials(bool has) { m_HasLdapCredentials = has; }

    // The configuration as the provisioning document: <config><item key="…" name="…">value</item>…
    QString getXml() const;

private:
    QHash<int, QVariant> m_Values;
    QHash<int, QString> m_Names;
    bool m_HasLdapCredentials = false;
    QStringList m_PremiumCodes{QStringLiteral("900"), QStringLiteral("976")};
};

} // namespace Configuration
} // namespace Ulm
