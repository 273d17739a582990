#pragma once

#include <QString>
#include <QtGlobal>

namespace Ulm {
namespace Controllers {
namespace Search {

// What one query asks for: the text (with its wildcard) and the mask of the fields to search.
class SearchData {
public:
    SearchData() = default;
    explicit SearchData(const QString& text, quint64 mask = ~quint64(0)) : m_Text(text), m_Mask(mask), m_Default(false) {}

    QString getText() const { return m_Text; }
    quint64 getMask() const { return m_Mask; }
    // A query made without a text (the initial query of some back ends).
    bool isDefault() const { return m_Default; }

private:
    QString m_Text;
    quint64 m_Mask = ~quint64(0);
    bool m_Default = true;
};

} // namespace Search
} // namespace Controllers
} // namespace Ulm
