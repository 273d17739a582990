/*
 * Opens SQLite files directly, with or without a key, so tests can check their header, permissions
 * and tables. exec() and tableNames() each open a session of their own through openSession().
 */
#include "tests/support/StoreFiles.h"

#include "common/DbSessionPool.h"
#include "tests/support/TextFile.h"

#include <Poco/Data/SQLite/Connector.h>

#include <sys/stat.h>

using namespace Poco::Data::Keywords;

namespace TestSupport {

bool startsWithPlainHeader(const std::string& path)
{
    // The length 16 keeps the final zero byte in the comparison. A shorter or empty file compares
    // unequal.
    return readTextFile(path).compare(0, 16, std::string("SQLite format 3\0", 16)) == 0;
}

unsigned fileMode(const std::string& path)
{
    // Zeroed first, so a failed stat() gives mode 0.
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

Poco::Data::Session openSession(const std::string& path, const std::string& key)
{
    Poco::Data::SQLite::Connector::registerConnector();
    Poco::Data::Session session("SQLite", path);
    // The key has to be set before the first statement reads the file.
    Korvel::Shared::DbSessionPool::applyKey(session, key);
    return session;
}

void exec(const std::string& path, const std::vector<std::string>& statements, const std::string& key)
{
    Poco::Data::Session session = openSession(path, key);
    for (const std::string& statement : statements)
        session << statement, now;
}

std::vector<std::string> tableNames(const std::string& path, const std::string& key)
{
    std::vector<std::string> names;
    openSession(path, key) << "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name", into(names), now;
    return names;
}

} // namespace TestSupport
