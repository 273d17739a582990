#pragma once

#include "outside/hx2/Bytes.h"

#include <vector>

namespace Hx {
namespace Xml {

struct Attribute {
    Bytes Name;
    Bytes Value;
};

// One element of a parsed document: its name, attributes and child elements in document order,
// and its own text. An element without a name is the empty element (nothing parsed).
class Element {
public:
    Bytes Name;
    std::vector<Attribute> Attributes;
    std::vector<Element> Children;
    Bytes Text;

    bool isEmpty() const { return Name.isEmpty(); }
    // The attribute of that name, or one with the default as its value.
    Attribute getAttribute(const Bytes& name, const Bytes& defaultValue) const;
};

// A document parser. Encoding 0 takes the document's own declaration (UTF-8 when it has none).
// A document that is not well-formed, deeper than 64 elements or larger than 4 MB gives the
// empty element.
class Parser {
public:
    Element parse(const Bytes& document, int encoding);
};

} // namespace Xml
} // namespace Hx
