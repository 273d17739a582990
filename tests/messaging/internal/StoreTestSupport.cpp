/*
 * Deletes the manager instance before initialising the store in the fixture's temp folder, so
 * every open starts over and gives init's success and the encryption result.
 */
#include "tests/messaging/internal/StoreTestSupport.h"

namespace StoreTest {

KorvelMessaging::Db::DbEncryptResult StoreFixture::openStore(const std::string& key, bool* initResult)
{
    KorvelMessaging::Db::DbManager::deleteInstance();
    const bool result = db()->init(dir.str(), key);
    if (initResult)
        *initResult = result;
    return db()->getDbEncryptResult();
}

bool StoreFixture::reopen(const std::string& key)
{
    bool result = false;
    openStore(key, &result);
    return result;
}

} // namespace StoreTest
