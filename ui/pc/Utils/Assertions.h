#pragma once

// Preconditions of the program: a failed one never aborts; it is logged at the critical level of
// the failed-checks category in a fixed form and the function returns (with a default value). Consistency checks after which the code goes on are ULM_CHECK (outside/ulm/Checks.h).

#include "outside/ulm/Checks.h"
#include "outside/ulm/LoggingCategories.h"

// A precondition of a function without result.
#define TESSEL_ASSERT_RETURN(cond)                                                           \
    do {                                                                                     \
        if (!(cond)) {                                                                       \
            qCCritical(appUlm).noquote() << #cond " failed. Returning from failed assertion"; \
            return;                                                                          \
        }                                                                                    \
    } while (false)

// A precondition of a function with a result.
#define TESSEL_ASSERT_RETURN_VALUE(cond, value)                                              \
    do {                                                                                     \
        if (!(cond)) {                                                                       \
            qCCritical(appUlm).noquote()                                                     \
                << #cond " failed. Returning from failed assertion with return value";       \
            return value;                                                                    \
        }                                                                                    \
    } while (false)
