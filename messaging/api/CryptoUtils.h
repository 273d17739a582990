#pragma once

#include "common/CryptoUtils.h"

namespace KorvelMessaging::Utils {

// Encryption of the store's attachment files (shared with the voicemail library).
using CryptoUtils = Korvel::Shared::CryptoUtils;

} // namespace KorvelMessaging::Utils
