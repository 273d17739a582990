#pragma once

#include "common/DbSessionPool.h"

namespace KorvelVisualVoicemail::Db {

using DbSessionPool = Korvel::Shared::DbSessionPool;

} // namespace KorvelVisualVoicemail::Db
