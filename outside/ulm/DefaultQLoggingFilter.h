#pragma once

namespace Ulm {

// The core library's category filter rules, for QLoggingCategory::setFilterRules: the program's
// own categories log at every level, Qt's internal categories only from warnings up.
extern const char* const DefaultQLoggingFilter;

} // namespace Ulm
