#pragma once

#include <QString>

namespace Ulm {
namespace Utils {

// Stand-in of the core's Unicode helper.
class UnicodeHelper
{
public:
    // Wraps every run of emoji code points of the text in a span that selects a colour-emoji
    // font, so a rich-text view draws them in colour; other text is left as it is.
    static void applyFontIfMsgHasUnicodeEmojis(QString& text);
    static bool isEmoji(uint codePoint);
    // Replaces the smiley codes of the text (":)", ":(", ";)", ":D", ":P", "<3") with their emoji.
    static QString replaceSmileyTextWithUnicodeEmoticons(const QString& text);
};

} // namespace Utils
} // namespace Ulm
