/*
 * Holds the encrypted file format of CryptoUtils against a second implementation built directly on
 * OpenSSL, so that a mistake made alike in the library's writer and reader still shows. derive
 * turns passphrase and salt into key and IV, evp runs the cipher, and two reference functions wrap
 * them into whole files. Library output goes through the reference decryption and reference output
 * through the library. Later tests cover keys derived ahead, both encrypting writers, missing,
 * damaged and unwritable files, and the log. Each test works in its own temporary folder.
 */
#include "common/CryptoUtils.h"
#include "tests/messaging/internal/StoreTestSupport.h"
#include "tests/support/TempDir.h"

#include <openssl/evp.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>
#include <stdexcept>

using Korvel::Shared::CryptoUtils;
using StoreTest::readTextFile;
using StoreTest::writeTextFile;

namespace {

// An independent implementation of the file format on OpenSSL's EVP interface.
struct Derived {
    unsigned char key[32];
    unsigned char iv[16];
};

Derived derive(const std::string& passphrase, const std::string& salt16)
{
    // The file carries 16 salt characters but EVP_BytesToKey takes 8 salt bytes, so the two halves
    // are XORed: for "AbBsCiHt73330084" the first byte is 'A' ^ '1' = 0x41 ^ 0x31 = 0x70. The salt
    // must have at least 16 characters, as the loop reads up to index 15.
    unsigned char salt8[8];
    for (int i = 0; i < 8; ++i)
        salt8[i] = static_cast<unsigned char>(salt16[i] ^ salt16[i + 8]);
    Derived d{};
    // MD5 gives 16 bytes a round, so key and IV (48 bytes) take three rounds of 2000 iterations
    // each. The return value is the key length, 32, and not a success flag.
    EXPECT_EQ(EVP_BytesToKey(EVP_aes_256_cbc(), EVP_md5(), salt8,
                             reinterpret_cast<const unsigned char*>(passphrase.data()),
                             static_cast<int>(passphrase.size()), 2000, d.key, d.iv),
              32);
    return d;
}

std::string evp(bool encrypt, const std::string& input, const Derived& d)
{
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    EXPECT_EQ(EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, d.key, d.iv, encrypt ? 1 : 0), 1);
    // Encryption adds at most one block of padding; the 32 spare bytes cover that, and the string
    // is cut to the real length at the end.
    std::string out(input.size() + 32, '\0');
    int length = 0, final = 0;
    EXPECT_EQ(EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &length,
                               reinterpret_cast<const unsigned char*>(input.data()), static_cast<int>(input.size())),
              1);
    // On decryption this step tests the padding, so a wrong key or damaged data usually ends here.
    // The runtime_error keeps it apart from the logic_error expected of the library.
    if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + length, &final) != 1)
        throw std::runtime_error("bad final block");
    out.resize(length + final);
    return out;
}

std::string referenceEncrypt(const std::string& plain, const std::string& passphrase, const std::string& salt)
{
    // The salt goes first and unencrypted, because the reader needs it before it can derive the
    // key.
    return salt + evp(true, plain, derive(passphrase, salt));
}

std::string referenceDecrypt(const std::string& file, const std::string& passphrase)
{
    const std::string salt = file.substr(0, 16);
    return evp(false, file.substr(16), derive(passphrase, salt));
}

std::string asString(const std::vector<unsigned char>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::string binaryContent(std::size_t size)
{
    // 131 is odd, so any 256 bytes in a row hold every byte value once, NUL included; the content
    // starts 7, 138, 13.
    std::string content(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        content[i] = static_cast<char>((i * 131 + 7) % 256);
    return content;
}

class CryptoUtilsTest : public ::testing::Test {
protected:
    TestSupport::TempDir dir{"tessel-crypto"};
    std::string path(const std::string& name) const { return (dir / name).string(); }
};

TEST_F(CryptoUtilsTest, LibraryFilesMatchTheReferenceFormatInBothDirections)
{
    // Passphrases shorter and longer than a digest block, with a NUL byte, and empty.
    for (const std::string& passphrase : {std::string("pa'ss\"phrase"), std::string(100, 'k') + "\xe9",
                                         std::string("nul\0inside", 10), std::string()})
    // Sizes around the block size, an empty file and one larger than the stream buffers.
    for (std::size_t size : {0u, 1u, 15u, 16u, 17u, 8191u, 8192u, 20000u}) {
        SCOPED_TRACE(std::to_string(size) + " bytes, passphrase of " + std::to_string(passphrase.size()));
        const std::string content = binaryContent(size);

        ASSERT_TRUE(CryptoUtils::EncryptContentToFile(content, dir.str(), "lib.bin", passphrase));
        const std::string written = readTextFile(path("lib.bin.enc"));
        // Padding always adds 1 to 16 bytes, so a full last block gains another one: 0 and 15
        // bytes give a file of 32, 16 and 17 bytes one of 48, counting the 16 salt characters.
        EXPECT_EQ(written.size(), 16 + 16 * (size / 16 + 1));
        for (char c : written.substr(0, 16))
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << "salt character " << int(c);
        EXPECT_EQ(referenceDecrypt(written, passphrase), content);

        writeTextFile(path("ref.bin.enc"), referenceEncrypt(content, passphrase, "AbBsCiHt73330084"));
        EXPECT_EQ(asString(CryptoUtils::DecryptFile(dir.str(), "ref.bin", passphrase)), content);
    }
}

// Keys derived ahead by a reserve give the same file format: every file read back with the reference
// derivation from its own salt, no two files with one salt, and a file of another passphrase is
// still written with that passphrase.
TEST_F(CryptoUtilsTest, FilesWrittenWithKeysDerivedAheadMatchTheReferenceEachWithItsOwnSalt)
{
    const std::string passphrase = "store-Key-77";
    std::set<std::string> salts;
    {
        // Two reserves live at once, the second for a passphrase no file uses; keys mixed up
        // between them would make the reference decryption fail. Both end with this block, before
        // the last file is written.
        Korvel::Shared::FileKeyReserve reserve(passphrase, 4);
        Korvel::Shared::FileKeyReserve idle("never used", 2);
        for (int i = 0; i < 12; ++i) {
            const std::string content = binaryContent(100 + static_cast<std::size_t>(i) * 37);
            const std::string name = "f" + std::to_string(i) + ".bin";
            ASSERT_TRUE(CryptoUtils::EncryptContentToFile(content, dir.str(), name, passphrase));
            const std::string written = readTextFile(path(name + ".enc"));
            EXPECT_EQ(referenceDecrypt(written, passphrase), content) << name;
            // The set drops duplicates, so 12 entries at the end mean 12 different salts. The salt
            // of other.bin is not counted.
            salts.insert(written.substr(0, 16));
            if (i == 5) {
                ASSERT_TRUE(CryptoUtils::EncryptContentToFile(content, dir.str(), "other.bin", "other-Key"));
                EXPECT_EQ(referenceDecrypt(readTextFile(path("other.bin.enc")), "other-Key"), content);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(i % 3)); // some found ready, some not
        }
    }
    EXPECT_EQ(salts.size(), 12u);
    // The reserve is gone: files are written as before.
    ASSERT_TRUE(CryptoUtils::EncryptContentToFile("after", dir.str(), "after.bin", passphrase));
    EXPECT_EQ(referenceDecrypt(readTextFile(path("after.bin.enc")), passphrase), "after");
}

TEST_F(CryptoUtilsTest, EncryptFileSaveWritesBesideTheSourceOrToTheGivenTarget)
{
    const std::string content = binaryContent(5000);
    writeTextFile(path("photo.jpg"), content);
    std::filesystem::create_directory(dir / "store");

    // With an empty target folder the result lands beside the source as photo.jpg.enc and the
    // target name has no effect; with a folder given, folder and name both count.
    ASSERT_TRUE(CryptoUtils::EncryptFileSave(dir.str(), "photo.jpg", "k", "", "ignored"));
    EXPECT_EQ(referenceDecrypt(readTextFile(path("photo.jpg.enc")), "k"), content);
    ASSERT_TRUE(CryptoUtils::EncryptFileSave(dir.str(), "photo.jpg", "k", (dir / "store").string(), "A_1_Image.jpg"));
    EXPECT_EQ(asString(CryptoUtils::DecryptFile((dir / "store").string(), "A_1_Image.jpg", "k")), content);
    EXPECT_EQ(readTextFile(path("photo.jpg")), content) << "the source stays";

    // The same bytes through both writers read back alike; every file has its own salt.
    ASSERT_TRUE(CryptoUtils::EncryptContentToFile(content, dir.str(), "again.jpg", "k"));
    EXPECT_EQ(CryptoUtils::DecryptFile(dir.str(), "again.jpg", "k"), CryptoUtils::DecryptFile(dir.str(), "photo.jpg", "k"));
    EXPECT_NE(readTextFile(path("again.jpg.enc")), readTextFile(path("photo.jpg.enc")));
}

TEST_F(CryptoUtilsTest, MissingFilesAreReportedByResult)
{
    writeTextFile(path("plain-only.txt"), "x");
    // DecryptFile looks for the name with ".enc" added, so the plain file does not count. An
    // encrypted empty file gives an empty result too, so emptiness alone does not prove that the
    // file is missing.
    EXPECT_TRUE(CryptoUtils::DecryptFile(dir.str(), "plain-only.txt", "k").empty());
    EXPECT_FALSE(CryptoUtils::EncryptFileSave(dir.str(), "missing.txt", "k", "", ""));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.txt.enc"));
}

TEST_F(CryptoUtilsTest, WrongPassphraseOrDamagedFileThrowsAndNeverGivesThePlaintext)
{
    const std::string content = "the message text";
    int thrown = 0;
    // A wrong key decodes to a valid final block now and then (about 1 in 256), so try several files.
    for (int i = 0; i < 8; ++i) {
        const std::string name = "m" + std::to_string(i);
        ASSERT_TRUE(CryptoUtils::EncryptContentToFile(content, dir.str(), name, "right"));
        // Both outcomes are allowed for a wrong key: garbage that differs from the content, or a
        // logic_error whose text starts with "Exception:" (10 characters) with no space after it.
        try {
            EXPECT_NE(asString(CryptoUtils::DecryptFile(dir.str(), name, "wrong")), content);
        } catch (const std::logic_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Exception:", 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).substr(10, 1), " ");
            ++thrown;
        }
    }
    EXPECT_GT(thrown, 0);

    // Ten bytes are less than the 16 salt characters; the cut file below keeps its salt, but its
    // last 16-byte block loses 5 bytes.
    writeTextFile(path("short.enc"), "0123456789");
    EXPECT_THROW(CryptoUtils::DecryptFile(dir.str(), "short", "right"), std::logic_error);
    const std::string whole = readTextFile(path("m0.enc"));
    writeTextFile(path("cut.enc"), whole.substr(0, whole.size() - 5));
    EXPECT_THROW(CryptoUtils::DecryptFile(dir.str(), "cut", "right"), std::logic_error);
}

TEST_F(CryptoUtilsTest, UnwritableTargetThrows)
{
    std::filesystem::create_directory(dir / "busy.bin.enc");
    EXPECT_THROW(CryptoUtils::EncryptContentToFile("x", dir.str(), "busy.bin", "k"), std::logic_error);
}

TEST_F(CryptoUtilsTest, PassphraseNeverLogged)
{
    StoreTest::LogCapture log;
    ASSERT_TRUE(CryptoUtils::EncryptContentToFile("x", dir.str(), "f", "SeCrEtPaSs"));
    CryptoUtils::DecryptFile(dir.str(), "f", "SeCrEtPaSs");
    // Without a captured line the loop would pass with nothing compared.
    EXPECT_FALSE(log.lines().empty());
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("SeCrEtPaSs"), std::string::npos) << line;
}

} // namespace
