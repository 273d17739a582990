#pragma once

// Preconditions of the program: a failed one never aborts; it is logged at the critical level of
// the failed-checks category in a fixed form (the tested expression, what the code does now, the
// function signature and the source file) and the function returns (with a default value) or the
// loop goes on or ends. Consistency checks after which the code goes on are ULM_CHECK
// (ui/pc/Utils/Checks.h).

#include "ui/pc/Utils/Checks.h"

#define TESSEL_ASSERT_FAILED(cond, outcome) \
    ::Ulm::failedAssertion(#cond, ::Ulm::FailedAssertion::outcome, Q_FUNC_INFO, __FILE__)

// A precondition of a function without result.
#define TESSEL_ASSERT_RETURN(cond)                   \
    do {                                             \
        if (!(cond)) {                               \
            TESSEL_ASSERT_FAILED(cond, Return);      \
            return;                                  \
        }                                            \
    } while (false)

// A precondition of a function with a result.
#define TESSEL_ASSERT_RETURN_VALUE(cond, value)      \
    do {                                             \
        if (!(cond)) {                               \
            TESSEL_ASSERT_FAILED(cond, ReturnValue); \
            return value;                            \
        }                                            \
    } while (false)

// Preconditions inside a loop (or a switch, for the break): skip this round, or leave. These are
// single if statements, not wrapped in do-while, so that continue and break reach the caller's loop.
#define TESSEL_ASSERT_CONTINUE(cond)                                  \
    if (!(cond)) {                                                    \
        TESSEL_ASSERT_FAILED(cond, Continue);                         \
        continue;                                                     \
    } else                                                            \
        static_cast<void>(0)

#define TESSEL_ASSERT_BREAK(cond)                                     \
    if (!(cond)) {                                                    \
        TESSEL_ASSERT_FAILED(cond, Break);                            \
        break;                                                        \
    } else                                                            \
        static_cast<void>(0)
