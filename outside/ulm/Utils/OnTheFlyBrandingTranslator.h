#pragma once

#include <QHash>
#include <QPair>
#include <QTranslator>

namespace Ulm {
namespace Utils {

// Texts of the carrier's branding, delivered at run time, that replace the program's own texts in
// the active language. Nothing is downloaded here: a test hands texts in with setText().
class OnTheFlyBrandingTranslator : public QTranslator {
    Q_OBJECT
public:
    explicit OnTheFlyBrandingTranslator(QObject* parent = nullptr);

    // Picks the branding texts of the application's current language again.
    void resetActiveLanguage();
    int resetCount() const { return m_ResetCount; }

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return m_Texts.isEmpty(); }

    // Control surface.
    void setText(const QString& context, const QString& sourceText, const QString& text);

private:
    QHash<QPair<QString, QString>, QString> m_Texts;
    int m_ResetCount = 0;
};

} // namespace Utils
} // namespace Ulm
