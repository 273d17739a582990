#pragma once

#include <string>

namespace Korvel::Shared::AttachmentFiles {

// How a store keeps its attachment files at rest, run at every start once the store is open.
// Lines go to the store log as "DbManager::init: ..." (kept for the host while it has no listener).

// With a key every attachment file lives only as its ".enc" copy. A plain file still on disk is one
// whose conversion has not finished (the store was just encrypted, or an earlier start was
// interrupted or failed on it): encrypt it, and delete it only once the copy reads back the same.
// A file that fails is logged and left as it is. `kind` names the file in the log ("attachment").
void encryptPlainFile(const std::string& kind, const std::string& path, const std::string& filename,
                      const std::string& key);

// Without a key the file is kept in the clear: at least only its owner may read it.
void restrictPlainFile(const std::string& path, const std::string& filename);

} // namespace Korvel::Shared::AttachmentFiles
