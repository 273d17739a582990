#pragma once

#include "common/DbSessionPool.h"

namespace KorvelMessaging::Db {

using DbSessionPool = Korvel::Shared::DbSessionPool;

} // namespace KorvelMessaging::Db
