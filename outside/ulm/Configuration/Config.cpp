#include "outside/ulm/Configuration/Config.h"

#include "outside/ulm/LoggingCategories.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace Ulm {
namespace Configuration {
namespace {

const char* const kMask = "********";

bool isSecretName(const QString& name)
{
    static const QRegularExpression secret(
        QStringLiteral("pass(word|wd|phrase)|pwd|token|secret|credential|private[-_]?key|api[-_]?key|auth[-_]?key"),
        QRegularExpression::CaseInsensitiveOption);
    return secret.match(name).hasMatch();
}

} // namespace

Config::Config(const QString& xml, const QString&, bool print, bool)
{
    QXmlStreamReader reader(xml);
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("config"))
            continue;
        if (reader.name() != QLatin1String("item")) {
            reader.skipCurrentElement();
            continue;
        }
        bool ok = false;
        const int key = reader.attributes().value(QLatin1String("key")).toInt(&ok);
        const QString name = reader.attributes().value(QLatin1String("name")).toString();
        const QString text = reader.readElementText();
        if (ok)
            setValue(key, name, text);
    }
    if (print)
        qCInfo(appUlm).noquote() << QStringLiteral("Configuration: ") + maskSecrets(xml);
}

void Config::setValue(int key, const QString& name, const QVariant& value)
{
    m_Values.insert(key, value);
    m_Names.insert(key, name);
}

QString Config::getXml() const
{
    QList<int> keys = m_Values.keys();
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
        writer.writeCharacters(value.type() == QVariant::StringList ? value.toStringList().join(QLatin1Char(','))
                                                                      : value.toString());
        writer.writeEndElement();
    }
    writer.writeEndElement();
    return xml;
}

QString Config::maskSecrets(const QString& xml)
{
    // Rewritten element by element, so that a secret is masked wherever the document names it: in
    // an element's name, in its "name" attribute, or in an attribute of its own.
    QXmlStreamReader reader(xml);
    QString masked;
    QXmlStreamWriter writer(&masked);
    QList<bool> secretStack;
    while (!reader.atEnd()) {
        reader.readNext();
        switch (reader.tokenType()) {
        case QXmlStreamReader::StartElement: {
            const bool parentSecret = !secretStack.isEmpty() && secretStack.last();
            bool secret = parentSecret || isSecretName(reader.name().toString())
                    || isSecretName(reader.attributes().value(QLatin1String("name")).toString());
            writer.writeStartElement(reader.name().toString());
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                const bool secretAttribute = isSecretName(attribute.name().toString());
                writer.writeAttribute(attribute.name().toString(),
                                      secretAttribute ? QString::fromLatin1(kMask) : attribute.value().toString());
            }
            secretStack.append(secret);
            break;
        }
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            if (!secretStack.isEmpty())
                secretStack.removeLast();
            break;
        case QXmlStreamReader::Characters:
            if (!secretStack.isEmpty() && secretStack.last() && !reader.isWhitespace())
                writer.writeCharacters(QString::fromLatin1(kMask));
            else
                writer.writeCharacters(reader.text().toString());
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        return QStringLiteral("<unreadable configuration, not printed>");
    return masked;
}

} // namespace Configuration
} // namespace Ulm
