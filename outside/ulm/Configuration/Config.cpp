/*
 * Loads numbered configuration values from XML, writes them back and checks numbers against
 * premium-rate prefixes. Value and name sit in two hashes under one key. The constructor and
 * getXml() must agree on element and attribute names.
 */
#include "outside/ulm/Configuration/Config.h"

#include "outside/ulm/Utils/PhoneNumberParser.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace Ulm {
namespace Configuration {

Config::Config(const QString& xml, const QString&, bool, bool)
{
    QXmlStreamReader reader(xml);
    while (reader.readNextStartElement()) {
        // Going on without skipping makes the next read step into config's children.
        if (reader.name() == QLatin1String("config"))
            continue;
        if (reader.name() != QLatin1String("item")) {
            reader.skipCurrentElement();
            continue;
        }
        bool ok = false;
        const int key = reader.attributes().value(QLatin1String("key")).toInt(&ok);
        const QString name = reader.attributes().value(QLatin1String("name")).toString();
        // Reads through the item's end tag even when the key is no number, so the next turn starts
        // at the following item.
        const QString text = reader.readElementText();
        if (ok)
            setValue(key, name, text);
    }
}

void Config::setValue(int key, const QString& name, const QVariant& value)
{
    m_Values.insert(key, value);
    m_Names.insert(key, name);
}

bool Config::isPremiumCode(const QString& number) const
{
    QString text = Utils::PhoneNumberParser::normalizePhoneNumber(number);
    // A normalised "+19005551234" becomes "9005551234" here and matches the code "900".
    if (text.startsWith(QLatin1String("+1")))
        text.remove(0, 2);
    else if (text.startsWith(QLatin1Char('1')))
        text.remove(0, 1);
    if (text.isEmpty())
        return false;
    for (const QString& code : m_PremiumCodes) {
        // Any text starts with an empty string, so an empty code would make each number premium.
        if (!code.isEmpty() && text.startsWith(code))
            return true;
    }
    return false;
}

QString Config::getXml() const
{
    QList<int> keys = m_Values.keys();
    // QHash keeps no order; sorting lists the items by ascending key.
    std::sort(keys.begin(), keys.end());
    QString xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartElement(QStringLiteral("config"));
    for (int key : keys) {
        writer.writeStartElement(QStringLiteral("item"));
        writer.writeAttribute(QStringLiteral("key"), QString::number(key));
        if (!m_Names.value(key).isEmpty())
            writer.writeAttribute(QStringLiteral("name"), m_Names.value(key));
        const QVariant value = m_Values.value(key);
        // A list of "a" and "b" is written as "a,b", which the constructor stores as one string.
        writer.writeCharacters(value.type() == QVariant::StringList ? value.toStringList().join(QLatin1Char(','))
                                                                      : value.toString());
        writer.writeEndElement();
    }
    writer.writeEndElement();
    return xml;
}

} // namespace Configuration
} // namespace Ulm
