#include "outside/ulm/Models/Helper.h"

namespace Ulm {
namespace Models {
namespace {
int g_SortField = Helper::FIRST_NAME;
}

int Helper::getPrimarySortField()
{
    return g_SortField;
}

void Helper::setPrimarySortField(int field)
{
    g_SortField = field == LAST_NAME ? LAST_NAME : FIRST_NAME;
}

} // namespace Models
} // namespace Ulm
