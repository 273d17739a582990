#pragma once

#include <Poco/Data/Session.h>

#include <string>
#include <vector>

// Looking at a store's SQLite file from outside the store's code.
namespace TestSupport {

// The file begins with the plain SQLite header "SQLite format 3\0".
bool startsWithPlainHeader(const std::string& path);
// The permission bits of a file (for example 0600).
unsigned fileMode(const std::string& path);

// A session on a database file, keyed (and checked to run on SQLCipher) when key is not empty.
Poco::Data::Session openSession(const std::string& path, const std::string& key = "");
void exec(const std::string& path, const std::vector<std::string>& statements, const std::string& key = "");
// The table names in name order.
std::vector<std::string> tableNames(const std::string& path, const std::string& key = "");

} // namespace TestSupport
