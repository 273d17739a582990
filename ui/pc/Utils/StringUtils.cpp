#include "ui/pc/Utils/StringUtils.h"

#include <QVector>

namespace Utils {

int levenshteinDistance(const QString& first, const QString& second)
{
    if (first.isEmpty())
        return second.size();
    if (second.isEmpty())
        return first.size();
    // Two rows of the table: the previous one over the first text's prefixes, and the one being
    // filled for the next character of the second text.
    QVector<int> previous(first.size() + 1);
    QVector<int> current(first.size() + 1);
    for (int i = 0; i <= first.size(); ++i)
        previous[i] = i;
    for (int j = 1; j <= second.size(); ++j) {
        current[0] = j;
        for (int i = 1; i <= first.size(); ++i) {
            const int substitution = previous[i - 1] + (first.at(i - 1) == second.at(j - 1) ? 0 : 1);
            current[i] = qMin(qMin(previous[i], current[i - 1]) + 1, substitution);
        }
        previous.swap(current);
    }
    return previous[first.size()];
}

QList<QPair<int, int>> mergeTextRanges(const QList<QPair<int, int>>& ranges)
{
    QList<QPair<int, int>> merged;
    if (ranges.isEmpty())
        return merged;
    QPair<int, int> current = ranges.first();
    for (int i = 1; i < ranges.size(); ++i) {
        const QPair<int, int>& next = ranges.at(i);
        const int currentEnd = current.first + current.second;
        const int nextEnd = next.first + next.second;
        if (next == current || (next.first < currentEnd && current.first < nextEnd)) {
            const int start = qMin(current.first, next.first);
            current = qMakePair(start, qMax(currentEnd, nextEnd) - start);
        } else {
            merged.append(current);
            current = next;
        }
    }
    merged.append(current);
    return merged;
}

} // namespace Utils
