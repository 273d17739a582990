/*
 * Global overloads that gtest picks up through argument-dependent lookup, so a failed comparison
 * shows quoted text, a bracketed list, or an ARGB hex colour or "invalid".
 */
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <ostream>

// Readable gtest failure messages for Qt values.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}

inline void PrintTo(const QColor& color, std::ostream* os)
{
    *os << (color.isValid() ? color.name(QColor::HexArgb).toStdString() : std::string("invalid"));
}
