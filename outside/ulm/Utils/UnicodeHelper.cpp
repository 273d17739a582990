/*
 * Marks up emoji for rich-text display and turns typed smileys into emoji. The wrapping works on
 * whole code points in two passes: the first looks for a visible emoji, the second builds the text
 * with spans around the runs. isEmoji() decides for both.
 */
#include "outside/ulm/Utils/UnicodeHelper.h"

#include <QVector>

namespace Ulm {
namespace Utils {

bool UnicodeHelper::isEmoji(uint cp)
{
    return (cp >= 0x1F300 && cp <= 0x1FAFF) // pictographs, emoticons, transport, supplemental
        || (cp >= 0x2600 && cp <= 0x27BF)   // miscellaneous symbols and dingbats
        || (cp >= 0x1F1E6 && cp <= 0x1F1FF) // regional indicators (flags)
        || cp == 0xFE0F || cp == 0x200D;    // presentation selector and zero-width joiner
}

void UnicodeHelper::applyFontIfMsgHasUnicodeEmojis(QString& text)
{
    // Most emoji lie above 0xFFFF and take two QChars, so a loop over QChars would split them.
    const QVector<uint> codePoints = text.toUcs4();
    bool any = false;
    for (uint cp : codePoints)
        any = any || (isEmoji(cp) && cp != 0xFE0F && cp != 0x200D);
    if (!any)
        return;

    QString result;
    bool inRun = false;
    for (uint cp : codePoints) {
        // Here joiners and selectors do count, which keeps a joined sequence inside one span.
        const bool emoji = isEmoji(cp);
        if (emoji && !inRun)
            result += QStringLiteral("<span style=\"font-family:'Noto Color Emoji'\">");
        if (!emoji && inRun)
            result += QStringLiteral("</span>");
        inRun = emoji;
        result += QString::fromUcs4(&cp, 1);
    }
    // A run that reaches the end of the text meets no later character to close its span.
    if (inRun)
        result += QStringLiteral("</span>");
    text = result;
}

QString UnicodeHelper::replaceSmileyTextWithUnicodeEmoticons(const QString& text)
{
    static const struct {
        const char* code;
        uint emoji;
    } kSmileys[] = {{":)", 0x1F642}, {":(", 0x1F641}, {";)", 0x1F609}, {":D", 0x1F600}, {":P", 0x1F61B},
                    {"<3", 0x2764}};
    QString result = text;
    for (const auto& smiley : kSmileys)
        result.replace(QLatin1String(smiley.code), QString::fromUcs4(&smiley.emoji, 1));
    return result;
}

} // namespace Utils
} // namespace Ulm
