#pragma once

#include <QList>
#include <QString>

namespace Utils {

// The text of a drag onto a session: decimal contact or session ids joined by ",". Any program can
// start such a drag, so the text is read strictly and within bounds.
namespace DroppedIds {

// A drag carrying more ids than this, or a longer text, is refused as a whole.
constexpr int kMaxIds = 1000;
constexpr int kMaxTextLength = 16 * 1024;

// A decimal int with an optional leading minus sign and nothing else (no blanks, no "+", no hex).
bool parseId(const QString& part, int* id);

// Every part of the text that is such an id, in order; parts that are not are left out. Empty when
// the text is empty, longer than kMaxTextLength or has more than kMaxIds parts.
QList<int> read(const QString& text);

} // namespace DroppedIds
} // namespace Utils
