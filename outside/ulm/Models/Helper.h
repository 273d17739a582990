#pragma once

#include <QVariant>

namespace Ulm {
namespace Models {

// Contact-list helpers of the core: the name the user sorts people by.
class Helper {
public:
    enum SortField { FIRST_NAME = 0, LAST_NAME = 1 };

    static int getPrimarySortField();
    // Control surface: the user's choice (first name by default).
    static void setPrimarySortField(int field);
    // Whether the contact list sorts by furigana for the language; false unless set.
    static bool furiganaSelected(const QVariant& language);
    // Control surface.
    static void setFuriganaSelected(bool selected);
};

} // namespace Models
} // namespace Ulm
