#include "common/StoreGuard.h"
#include "tests/support/Environment.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempDir.h"

#include <Poco/Data/SQLite/Connector.h>
#include <Poco/Data/Session.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace Poco::Data::Keywords;

namespace {

using TestSupport::runTool;

class StoreGuard : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Poco::Data::SQLite::Connector::registerConnector(); }

    void writeStore(const std::string& key)
    {
        Poco::Data::Session session("SQLite", path);
        session << "PRAGMA key = '" + key + "'", now;
        cipherVersion = Korvel::Shared::requireCipher(session);
        session << "CREATE TABLE t (v TEXT)", now;
        std::string value = "secret-row";
        session << "INSERT INTO t VALUES (?)", use(value), now;
    }

    TestSupport::TempDir dir;
    std::string path = (dir / "store.db").string();
    std::string cipherVersion;
};

TEST_F(StoreGuard, KeyedStoreIsEncryptedOnDisk)
{
    writeStore("k3y");
    EXPECT_FALSE(cipherVersion.empty());

    std::ifstream file(path, std::ios::binary);
    std::string header(16, '\0');
    file.read(header.data(), 16);
    ASSERT_EQ(file.gcount(), 16);
    EXPECT_NE(header, std::string("SQLite format 3\0", 16));

    EXPECT_NE(runTool("sqlite3 '" + path + "' 'SELECT v FROM t;'").find("not a database"), std::string::npos);
    EXPECT_EQ(runTool("sqlcipher '" + path + "' \"PRAGMA key = 'k3y';\" 'SELECT v FROM t;'"), "secret-row\n");
}

TEST_F(StoreGuard, WrongKeyCannotRead)
{
    writeStore("right");
    Poco::Data::Session session("SQLite", path);
    session << "PRAGMA key = 'wrong'", now;
    int count = -1;
    EXPECT_ANY_THROW((session << "SELECT count(*) FROM sqlite_master", into(count), now));
}

// The libraries a binary names, in the order the loader takes them.
std::vector<std::string> neededLibraries(const std::string& binary)
{
    std::vector<std::string> names;
    std::istringstream lines(runTool("readelf -d '" + binary + "'"));
    for (std::string line; std::getline(lines, line);) {
        const auto open = line.find("(NEEDED)");
        const auto start = line.find('[', open);
        if (open != std::string::npos && start != std::string::npos)
            names.push_back(line.substr(start + 1, line.find(']', start) - start - 1));
    }
    return names;
}

std::ptrdiff_t positionOf(const std::vector<std::string>& names, const std::string& prefix)
{
    const auto found = std::find_if(names.begin(), names.end(),
                                    [&prefix](const std::string& name) { return name.rfind(prefix, 0) == 0; });
    return found == names.end() ? -1 : found - names.begin();
}

TEST(BuiltBinaries, SqlCipherComesFirstWhereAStoreCanBeOpened)
{
    const std::string build = TestSupport::binaryDir();
    std::vector<std::string> binaries = {
        build + "/messaging/libKorvelMessaging.so",
        build + "/voicemail/libKorvelVisualVoicemail.so",
    };
    // Every test and benchmark program that reaches POCO's SQLite connector, directly or through a
    // library, loads SQLCipher ahead of it.
    for (const char* folder : {"/tests", "/bench"}) {
        if (!std::filesystem::is_directory(build + folder))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(build + folder)) {
            if (entry.is_regular_file() && (entry.status().permissions() & std::filesystem::perms::owner_exec)
                != std::filesystem::perms::none)
                binaries.push_back(entry.path().string());
        }
    }
    for (const std::string& binary : binaries) {
        const std::vector<std::string> needed = neededLibraries(binary);
        ASSERT_FALSE(needed.empty()) << binary;
        EXPECT_EQ(positionOf(needed, "libsqlite3"), -1) << binary;
        const std::ptrdiff_t connector = positionOf(needed, "libPocoDataSQLite");
        const std::ptrdiff_t library = std::max(positionOf(needed, "libKorvelMessaging"),
                                                positionOf(needed, "libKorvelVisualVoicemail"));
        if (connector < 0 && library < 0)
            continue;
        const std::ptrdiff_t cipher = positionOf(needed, "libsqlcipher");
        // A program that takes only the messaging library's records (the program's core and what
        // links it) reaches the connector through the library alone, whose own order is checked
        // above; one that links SQLCipher itself loads it ahead of any direct connector.
        if (connector < 0 && cipher < 0 && positionOf(needed, "libKorvelVisualVoicemail") < 0
            && positionOf(needed, "libPoco") < 0)
            continue;
        EXPECT_GE(cipher, 0) << binary;
        if (connector >= 0) {
            EXPECT_LT(cipher, connector) << binary;
        }
    }
}

// The sanitizers' runtimes, which the sanitizer builds add to every binary.
bool sanitizerRuntime(const std::string& name)
{
    for (const char* runtime : {"libasan", "libubsan", "libtsan", "liblsan"})
        if (name.rfind(runtime, 0) == 0)
            return true;
    return false;
}

// Every library the loader maps when the binary starts (its whole closure, as ldd lists it), by
// file name, the sanitizers' runtimes and the loader itself left out.
std::vector<std::string> loadedAtStart(const std::string& binary)
{
    std::vector<std::string> names;
    std::istringstream lines(runTool("ldd '" + binary + "'"));
    for (std::string line; std::getline(lines, line);) {
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos)
            continue;
        const std::string name = line.substr(first, line.find_first_of(" \t", first) - first);
        if (name.rfind("linux-vdso", 0) == 0 || name.find("ld-linux") != std::string::npos
            || sanitizerRuntime(name))
            continue;
        names.push_back(name);
    }
    return names;
}

std::string joined(const std::vector<std::string>& names)
{
    std::string all;
    for (const std::string& name : names)
        all += name + " ";
    return all;
}

TEST(BuiltBinaries, TheProgramLoadsOnlyWhatItUses)
{
    const std::string program = TestSupport::binaryDir() + "/bin/Tessel";
    const std::string engine = TestSupport::binaryDir() + "/outside/libulm.so";
    const std::vector<std::string> needed = neededLibraries(program);
    ASSERT_FALSE(needed.empty()) << program;
    // No store, no mail and no messaging code runs in the program itself, nor in the engine before a
    // session starts the libraries' clients: the program and the engine carry the messaging library's
    // attachment record themselves, and the engine's part on the two libraries is its module, loaded
    // at sign-in.
    for (const std::string& binary : {program, engine}) {
        const std::vector<std::string> direct = neededLibraries(binary);
        ASSERT_FALSE(direct.empty()) << binary;
        for (const char* unused : {"libKorvelMessaging", "libKorvelVisualVoicemail", "libPoco", "libsqlcipher",
                                   "libsqlite3", "libetpan", "libpaho", "libmimetic", "libulm_libraries"})
            EXPECT_EQ(positionOf(direct, unused), -1) << unused << " in " << binary;
    }
    // Qt Multimedia (with PulseAudio and its codecs, about twenty libraries) loads with the first
    // media player, from the engine's media module beside it, not at the start.
    const std::string mediaModule = TestSupport::binaryDir() + "/outside/libulm_media.so";
    EXPECT_GE(positionOf(neededLibraries(mediaModule), "libQt5Multimedia"), 0) << mediaModule;
    for (const std::string& binary : {program, engine}) {
        for (const char* unused : {"libQt5Multimedia", "libpulse", "libulm_media"})
            EXPECT_EQ(positionOf(neededLibraries(binary), unused), -1) << unused << " in " << binary;
    }
    // What the program names: the engine, the Qt modules its windows use and the C++ runtime. A
    // library added here loads at every start. The spell checker (Hunspell) and the log formatter
    // (fmt) are compiled into the program, and the engine loads the voicemails' AMR decoder when it
    // first decodes one.
    for (const std::string& binary : {program, engine}) {
        for (const char* unused : {"libhunspell", "libfmt.", "libopencore-amrnb"})
            EXPECT_EQ(positionOf(neededLibraries(binary), unused), -1) << unused << " in " << binary;
    }
    for (const std::string& name : needed) {
        bool known = sanitizerRuntime(name);
        for (const char* allowed : {"libulm.so", "libQt5Core.", "libQt5Gui.", "libQt5Widgets.", "libQt5Network.",
                                    "libQt5Qml.", "libQt5Quick.", "libstdc++.", "libm.", "libgcc_s.",
                                    "libc."})
            known = known || name.rfind(allowed, 0) == 0;
        EXPECT_TRUE(known) << name << " is a new direct dependency of the program: " << joined(needed);
    }
    // And the whole closure the loader maps before main: 44 libraries when this was written (Qt's
    // and the system's, through the names above), against 45 with Qt XML for one formatter, 48 with
    // Hunspell, fmt and the AMR decoder as libraries, 68 with Qt Multimedia linked and 105 with the
    // libraries linked.
    const std::vector<std::string> closure = loadedAtStart(program);
    EXPECT_LE(closure.size(), 44u) << joined(closure);
    for (const char* unused : {"libKorvel", "libPoco", "libsqlcipher", "libetpan", "libpaho", "libmimetic",
                               "libcurl", "libQt5Multimedia", "libpulse", "libFLAC", "libvorbis", "libopus",
                               "libmpg123", "libsndfile", "libhunspell", "libfmt.", "libopencore-amrnb", "libQt5Xml."})
        EXPECT_EQ(positionOf(closure, unused), -1) << unused << " loads at the start: " << joined(closure);
    // The loader finds no direct dependency without a symbol the program takes from it.
    EXPECT_EQ(runTool("ldd -u -r '" + program + "' 2>&1"), "");
}

} // namespace
