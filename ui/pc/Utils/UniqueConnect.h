#pragma once

#include "ui/pc/Utils/Checks.h"

#include <QObject>

// A unique connection: a second connection of the same pair is refused by Qt, which is expected
// once any connection has been made at this place; before that, a refusal is logged as
// "___uniq_conn4_chk___ failed". One flag per place, for the life of the process.
#define ULM_UNIQUE_CONNECT(...)                                                                    \
    do {                                                                                           \
        static bool madeHere = false;                                                              \
        if (QObject::connect(__VA_ARGS__, Qt::UniqueConnection))                                   \
            madeHere = true;                                                                       \
        else if (!madeHere)                                                                        \
            ::Ulm::checkFailed(false, "___uniq_conn4_chk___");                                     \
    } while (false)
