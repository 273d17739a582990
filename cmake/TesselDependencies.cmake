# Outside libraries, all from Debian's packages (scripts/install-deps installs them).

# SQLCipher through POCO: Debian's PocoDataSQLite is built against the plain libsqlite3, where
# "PRAGMA key" is silently ignored. Point POCO's SQLite3 dependency at SQLCipher before POCO is
# found, so every target of ours links libsqlcipher directly and its symbols win over libsqlite3's.
# common/StoreGuard checks at run time that the cipher is really there.
find_path(SQLCIPHER_INCLUDE_DIR sqlite3.h PATHS /usr/include/sqlcipher NO_DEFAULT_PATH REQUIRED)
find_library(SQLCIPHER_LIBRARY NAMES sqlcipher REQUIRED)
set(SQLite3_INCLUDE_DIR ${SQLCIPHER_INCLUDE_DIR} CACHE PATH "SQLCipher headers" FORCE)
set(SQLite3_LIBRARY ${SQLCIPHER_LIBRARY} CACHE FILEPATH "SQLCipher library" FORCE)
find_package(SQLite3 REQUIRED)
# Where a store is opened, SQLCipher must be loaded ahead of the plain libsqlite3 that POCO's
# SQLite connector needs, even by a binary that calls no sqlite3 function itself: it stays NEEDED
# whatever --as-needed would decide, at its place in the link line (name it before POCO).
set(CMAKE_LINK_LIBRARY_USING_TESSEL_KEEP_NEEDED
  "-Wl,--push-state,--no-as-needed" "<LINK_ITEM>" "-Wl,--pop-state")
set(CMAKE_LINK_LIBRARY_USING_TESSEL_KEEP_NEEDED_SUPPORTED TRUE)
# A target of its own: POCO's package links SQLite::SQLite3 plainly, and one target may not be
# linked both ways.
add_library(tessel_sqlcipher_library UNKNOWN IMPORTED)
set_target_properties(tessel_sqlcipher_library PROPERTIES
  IMPORTED_LOCATION ${SQLCIPHER_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${SQLCIPHER_INCLUDE_DIR})
add_library(tessel_sqlcipher INTERFACE)
target_link_libraries(tessel_sqlcipher INTERFACE "$<LINK_LIBRARY:TESSEL_KEEP_NEEDED,tessel_sqlcipher_library>")
add_library(tessel::sqlcipher ALIAS tessel_sqlcipher)

find_package(OpenSSL 3 REQUIRED)
find_package(Poco REQUIRED COMPONENTS Foundation Net NetSSL Crypto Data DataSQLite JSON Util XML)
# Paho's CMake package needs OpenSSL found first.
find_package(eclipse-paho-mqtt-c REQUIRED)
find_package(fmt REQUIRED)
find_package(Threads REQUIRED)

find_path(MIMETIC_INCLUDE_DIR mimetic/mimetic.h REQUIRED)
find_library(MIMETIC_LIBRARY NAMES mimetic REQUIRED)
add_library(mimetic::mimetic UNKNOWN IMPORTED)
set_target_properties(mimetic::mimetic PROPERTIES
  IMPORTED_LOCATION ${MIMETIC_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${MIMETIC_INCLUDE_DIR})

find_path(ETPAN_INCLUDE_DIR libetpan/libetpan.h REQUIRED)
find_library(ETPAN_LIBRARY NAMES etpan REQUIRED)
add_library(etpan::etpan UNKNOWN IMPORTED)
set_target_properties(etpan::etpan PROPERTIES
  IMPORTED_LOCATION ${ETPAN_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${ETPAN_INCLUDE_DIR})

find_package(PkgConfig REQUIRED)
pkg_check_modules(HUNSPELL REQUIRED IMPORTED_TARGET hunspell)
# GLib, which Qt Multimedia's GStreamer plays on: the media module sets how GLib's thread pools
# keep their idle threads.
pkg_check_modules(GLIB REQUIRED IMPORTED_TARGET glib-2.0)
# The program takes Hunspell's static archive (same package): the spell checker is used in chats
# only, and as a library of its own Hunspell was mapped, relocated and looked up at every start.
find_library(HUNSPELL_ARCHIVE NAMES libhunspell.a
  HINTS ${HUNSPELL_LIBRARY_DIRS} REQUIRED)
add_library(tessel_hunspell_static INTERFACE)
target_include_directories(tessel_hunspell_static INTERFACE ${HUNSPELL_INCLUDE_DIRS})
target_link_libraries(tessel_hunspell_static INTERFACE ${HUNSPELL_ARCHIVE})

find_package(Qt5 5.15 REQUIRED COMPONENTS Core Gui Widgets Network Qml Quick QuickControls2 Multimedia Svg Xml Concurrent
  LinguistTools Test)
