#pragma once

namespace Ulm {
namespace Models {

// Contact-list helpers of the core: the name the user sorts people by.
class Helper {
public:
    enum SortField { FIRST_NAME = 0, LAST_NAME = 1 };

    static int getPrimarySortField();
    // Control surface: the user's choice (first name by default).
    static void setPrimarySortField(int field);
};

} // namespace Models
} // namespace Ulm
