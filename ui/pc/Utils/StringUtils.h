#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace Utils {

// The edit distance of two texts: insertions, deletions and substitutions of 16-bit characters,
// each costing 1; case matters.
int levenshteinDistance(const QString& first, const QString& second);

// Merges (start, length) ranges sorted by start: identical or overlapping ranges become their
// union; ranges that only touch stay apart.
QList<QPair<int, int>> mergeTextRanges(const QList<QPair<int, int>>& ranges);

} // namespace Utils
