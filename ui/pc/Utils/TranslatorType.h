#pragma once

namespace Utils {

// The kind of an installed translator; the application holds at most one of each.
enum class TranslatorType {
    UiTranslator = 0,       // the program's own texts
    QtTranslator = 1,       // Qt's texts
    CustomTranslator = 2,   // optional carrier-specific texts
    BrandingTranslator = 3, // the core's on-the-fly branding texts
};

} // namespace Utils
