/*
 * Rules switch Qt's debug and info output off; levels no rule names keep their default.
 */
#include "outside/ulm/DefaultQLoggingFilter.h"

namespace Ulm {

const char* const DefaultQLoggingFilter =
    "qt.*.debug=false\n"
    "qt.*.info=false\n"
    "app.*=true\n";

} // namespace Ulm
