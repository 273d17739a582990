#include "outside/ulm/Utils/OnTheFlyBrandingTranslator.h"

namespace Ulm {
namespace Utils {

OnTheFlyBrandingTranslator::OnTheFlyBrandingTranslator(QObject* parent)
    : QTranslator(parent)
{
}

void OnTheFlyBrandingTranslator::resetActiveLanguage()
{
    ++m_ResetCount;
}

QString OnTheFlyBrandingTranslator::translate(const char* context, const char* sourceText, const char*, int) const
{
    return m_Texts.value({QString::fromUtf8(context), QString::fromUtf8(sourceText)});
}

void OnTheFlyBrandingTranslator::setText(const QString& context, const QString& sourceText, const QString& text)
{
    m_Texts.insert({context, sourceText}, text);
}

} // namespace Utils
} // namespace Ulm
