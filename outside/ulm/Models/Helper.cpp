/*
 * Holds the sort choices as process-wide values, so each caller reads what was last set.
 */
#include "outside/ulm/Models/Helper.h"

namespace Ulm {
namespace Models {
namespace {
int g_SortField = Helper::FIRST_NAME;
bool g_Furigana = false;
}

int Helper::getPrimarySortField()
{
    return g_SortField;
}

void Helper::setPrimarySortField(int field)
{
    // A value other than LAST_NAME falls back to FIRST_NAME: 7 is stored as 0.
    g_SortField = field == LAST_NAME ? LAST_NAME : FIRST_NAME;
}

bool Helper::furiganaSelected(const QVariant&)
{
    return g_Furigana;
}

void Helper::setFuriganaSelected(bool selected)
{
    g_Furigana = selected;
}

} // namespace Models
} // namespace Ulm
