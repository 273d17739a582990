/*
 * Turns a document into a tree of elements in one pass over a stream reader. A stack holds the
 * open elements: a start tag pushes one, text goes to the innermost, and an end tag moves the
 * finished one into its parent or, for the outermost, into the result. Every failure returns an
 * empty element, never a partial tree.
 */
#include "outside/hx2/Xml/Parser.h"

#include <QXmlStreamReader>

namespace Hx {
namespace Xml {

namespace {
constexpr int kMaxDepth = 64;
constexpr int kMaxDocumentBytes = 4 * 1024 * 1024;
} // namespace

Attribute Element::getAttribute(const Bytes& name, const Bytes& defaultValue) const
{
    for (const Attribute& attribute : Attributes)
        if (attribute.Name == name)
            return attribute;
    return Attribute{name, defaultValue};
}

Element Parser::parse(const Bytes& document, int)
{
    if (document.size() > kMaxDocumentBytes)
        return Element();
    QXmlStreamReader reader(document);
    // The open elements, outermost first; each is moved into its parent when it closes.
    std::vector<Element> open;
    Element root;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // A 65th nested start tag finds 64 open and gives up; a filled root means the
            // outermost element has already closed.
            if (static_cast<int>(open.size()) >= kMaxDepth || !root.isEmpty())
                return Element();
            Element element;
            element.Name = reader.name().toUtf8();
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                element.Attributes.push_back(Attribute{attribute.name().toUtf8(), attribute.value().toUtf8()});
            open.push_back(std::move(element));
        } else if (token == QXmlStreamReader::EndElement) {
            Element done = std::move(open.back());
            open.pop_back();
            if (open.empty())
                root = std::move(done);
            else
                open.back().Children.push_back(std::move(done));
        } else if (token == QXmlStreamReader::Characters && !open.empty()) {
            // Text around children is joined: in <a>x<b/>y</a>, the text of a becomes "xy".
            open.back().Text += reader.text().toUtf8();
        }
    }
    // An error may come after the root has closed, so a filled root alone proves nothing.
    if (reader.hasError())
        return Element();
    return root;
}

} // namespace Xml
} // namespace Hx
