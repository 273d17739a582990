/*
 * Copies a configuration's XML through a reader and a writer, putting a mask in place of secret
 * text on the way to the log. A stack with one entry for each open element remembers whether the
 * text at the current depth is secret, and children inherit that from their parent. The copy is
 * returned only when the whole input parsed without error.
 */
#include "ui/pc/Logging/ConfigurationLog.h"

#include "outside/ulm/LoggingCategories.h"

#include <QList>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Logging {
namespace {

const char* const kMask = "********";

bool isSecretName(const QString& name)
{
    // Matches anywhere in the name and in any case, so "UserPwd" and "AUTH_KEY" both count. Being
    // static, the pattern is built once.
    static const QRegularExpression secret(
        QStringLiteral("pass(word|wd|phrase)|pwd|token|secret|credential|private[-_]?key|api[-_]?key|auth[-_]?key"),
        QRegularExpression::CaseInsensitiveOption);
    return secret.match(name).hasMatch();
}

} // namespace

QString maskSecrets(const QString& xml)
{
    // Rewritten element by element, so that a secret is masked wherever the document names it: in
    // an element's name, in its "name" attribute, or in an attribute of its own.
    QXmlStreamReader reader(xml);
    QString masked;
    QXmlStreamWriter writer(&masked);
    // The last entry belongs to the innermost open element; a start tag adds one and an end tag
    // removes it.
    QList<bool> secretStack;
    while (!reader.atEnd()) {
        reader.readNext();
        switch (reader.tokenType()) {
        case QXmlStreamReader::StartElement: {
            // In <credentials><user>bob</user></credentials>, "credentials" matches the pattern
            // and "user" inherits the mark, so "bob" is written as "********".
            const bool parentSecret = !secretStack.isEmpty() && secretStack.last();
            bool secret = parentSecret || isSecretName(reader.name().toString())
                    || isSecretName(reader.attributes().value(QLatin1String("name")).toString());
            writer.writeStartElement(reader.name().toString());
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                const bool secretAttribute = isSecretName(attribute.name().toString());
                // An attribute is judged by its own name: token="abc" becomes token="********".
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
            // Whitespace between tags is copied as it is, so that indentation does not turn into
            // masks.
            if (!secretStack.isEmpty() && secretStack.last() && !reader.isWhitespace())
                writer.writeCharacters(QString::fromLatin1(kMask));
            else
                writer.writeCharacters(reader.text().toString());
            break;
        // Comments, processing instructions and the document type are left out of the copy.
        default:
            break;
        }
    }
    // An error can surface after much has been written, so the partial copy is dropped as a whole.
    if (reader.hasError())
        return QStringLiteral("<unreadable configuration, not printed>");
    return masked;
}

void logConfiguration(const QString& xml)
{
    // noquote keeps Qt from wrapping the text in quotes and escaping the quotes inside it. When
    // the category's information level is off, the macro skips the masking too.
    qCInfo(appUi).noquote() << QStringLiteral("Configuration: ") + maskSecrets(xml);
}

} // namespace Logging
