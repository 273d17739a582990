// The account settings row and the attachment rows and files of the voicemail store.
#include "voicemail/api/CryptoUtils.h"
#include "tests/voicemail/internal/VvmStoreFixture.h"

#include <filesystem>

using namespace VvmStoreTest;
using KorvelVisualVoicemail::Enums::MessageDeviceType;
using KorvelVisualVoicemail::Enums::StatusProvisioningStatus;
using KorvelVisualVoicemail::Enums::StatusReturnCode;
namespace fs = std::filesystem;

namespace {

const std::string ImapPassword = "imap-Pa55-9f3e";
const std::string SmtpPassword = "smtp-Pa55-c41d";

StatusConfig fullConfig()
{
    StatusConfig config;
    config.setClientType(ClientType::Real);
    config.setEnvironmentType(EnvironmentType::Production);
    config.setStatusProvisioningStatus(StatusProvisioningStatus::Provisioned);
    config.setStatusReturnCode(StatusReturnCode::Success);
    config.setMessageDeviceType(MessageDeviceType::PrimaryDeskphone);
    config.setServer("vvm.example.net");
    config.setImapPort(993);
    config.setImapUser("5551234567@vvm");
    config.setImapPassword(ImapPassword);
    config.setSmtpPort(465);
    config.setSmtpUser("smtp-user");
    config.setSmtpPassword(SmtpPassword);
    config.setLanguages("eng,spa");
    config.setGreetingLength(180);
    config.setVoiceSignatureLength(10);
    config.setCliDependentGreetingLength(30);
    config.setPasswordLengthMin(4);
    config.setPasswordLengthMax(15);
    config.setGatewayUrl("https://gw.example.net/'quoted'");
    return config;
}

void expectSameValues(const StatusConfig& a, const StatusConfig& b, bool withPasswords)
{
    EXPECT_EQ(a.toString(), b.toString()); // every value but the passwords
    if (withPasswords) {
        EXPECT_EQ(a.getImapPassword(), b.getImapPassword());
        EXPECT_EQ(a.getSmtpPassword(), b.getSmtpPassword());
    }
}

using VvmStoreSettings = VvmStore;

TEST_F(VvmStoreSettings, SettingsRoundTripInOneRowAndPasswordsNeverReachTheLog)
{
    StoreLog log;
    ASSERT_TRUE(open("k3y"));
    StatusConfig config = fullConfig();
    ASSERT_TRUE(db()->updateStatusConfig(config));
    config.setImapPort(143);
    ASSERT_TRUE(db()->updateStatusConfig(config));
    const StatusConfig read = db()->getStatusConfig();
    EXPECT_TRUE(read.isSet());
    expectSameValues(read, config, true);
    EXPECT_EQ(read.getImapPort(), 143);
    EXPECT_EQ(countRows("StatusConfig", "k3y"), 1);

    // With a key the passwords are kept in the (encrypted) store and survive a restart.
    ASSERT_TRUE(open("k3y"));
    EXPECT_EQ(db()->getStatusConfig().getImapPassword(), ImapPassword);

    const auto texts = log.texts();
    ASSERT_FALSE(texts.empty());
    for (const std::string& text : texts) {
        EXPECT_EQ(text.find(ImapPassword), std::string::npos) << text;
        EXPECT_EQ(text.find(SmtpPassword), std::string::npos) << text;
    }
}

TEST_F(VvmStoreSettings, WithoutAKeyPasswordsStayInMemoryAndNeverReachTheFile)
{
    ASSERT_TRUE(open(""));
    ASSERT_TRUE(db()->updateStatusConfig(fullConfig()));
    const StatusConfig read = db()->getStatusConfig();
    expectSameValues(read, fullConfig(), true);

    std::string imap = "x", smtp = "x", user;
    openSession(dbFile()) << "SELECT ImapPassword, SmtpPassword, ImapUser FROM StatusConfig",
        Poco::Data::Keywords::into(imap), Poco::Data::Keywords::into(smtp), Poco::Data::Keywords::into(user),
        Poco::Data::Keywords::now;
    EXPECT_EQ(imap, "");
    EXPECT_EQ(smtp, "");
    EXPECT_EQ(user, "5551234567@vvm");
    EXPECT_EQ(readTextFile(dbFile()).find(ImapPassword), std::string::npos);

    // A new start knows no password until the next STATUS message is stored.
    ASSERT_TRUE(open(""));
    EXPECT_EQ(db()->getStatusConfig().getImapPassword(), "");
    EXPECT_EQ(db()->getStatusConfig().getImapUser(), "5551234567@vvm");
}

using VvmStoreAttachments = VvmStore;

TEST_F(VvmStoreAttachments, RowsAreAddedOnceReadByIdOrUidAndOwnerKind)
{
    ASSERT_TRUE(open(""));
    const KrAttachmentInternal voice = attachment("VA_1_voice", "VM_1_x", 4294967295u);
    ASSERT_TRUE(db()->addAttachment(voice));
    EXPECT_EQ(db()->getAttachment("VA_1_voice").toString(), voice.toString());
    EXPECT_EQ(db()->getAttachmentForVoicemail(4294967295u).getId(), "VA_1_voice");
    EXPECT_FALSE(db()->getAttachmentForGreeting(4294967295u).hasId());
    std::string storedUid;
    openSession(dbFile()) << "SELECT Uid FROM KrAttachment", Poco::Data::Keywords::into(storedUid),
        Poco::Data::Keywords::now;
    EXPECT_EQ(storedUid, "4294967295");

    // A second add of the id fails and leaves the row as it was.
    StoreLog log;
    KrAttachmentInternal again = voice;
    again.setFilename("other.amr");
    EXPECT_FALSE(db()->addAttachment(again));
    EXPECT_TRUE(log.contains("DbManager::addAttachmentImpl: Exception caught: "));
    EXPECT_EQ(db()->getAttachment("VA_1_voice").getFilename(), voice.getFilename());

    // A second voicemail attachment under one uid is refused: the lookup keeps its one answer. A
    // greeting's attachment under that uid is another kind.
    EXPECT_FALSE(db()->addAttachment(attachment("VA_2", "VM_2", 4294967295u)));
    EXPECT_EQ(db()->getAttachmentForVoicemail(4294967295u).getId(), "VA_1_voice");
    ASSERT_TRUE(db()->addAttachment(attachment("VA_2", "VG_2", 4294967295u)));
    EXPECT_EQ(db()->getAttachmentForGreeting(4294967295u).getId(), "VA_2");

    // Update and delete of an unknown id run and change nothing.
    EXPECT_TRUE(db()->updateAttachment("VA_none", "p", "f", "audio/amr", 1, "VM_x", 1));
    EXPECT_TRUE(db()->deleteAttachment("VA_none"));
    EXPECT_FALSE(db()->getAttachment("VA_none").hasId());

    EXPECT_TRUE(db()->updateAttachment("VA_2", "/p", "f.amr", "audio/wav", 77, "VG_2", 5));
    const KrAttachmentInternal updated = db()->getAttachment("VA_2");
    EXPECT_EQ(updated.toString(), "[id=VA_2][path=/p][filename=f.amr][contentType=audio/wav][size=77][contentId=VG_2][uid=5]");
    EXPECT_EQ(db()->getAttachmentForGreeting(5).getId(), "VA_2");
    EXPECT_TRUE(db()->deleteAttachment("VA_2"));
    EXPECT_FALSE(db()->getAttachment("VA_2").hasId());
}

// Ids compare exactly: "_" and "%" are no wildcards, letter case counts, quotes are data.
TEST_F(VvmStoreAttachments, IdsAndContentIdsCompareExactly)
{
    ASSERT_TRUE(open(""));
    const std::string stored[] = {"VAx1_abc", "VA%2", "O'Brien\"; DROP TABLE KrAttachment; --"};
    std::uint32_t uid = 1;
    for (const std::string& id : stored)
        ASSERT_TRUE(db()->addAttachment(attachment(id, "VM_" + id, uid++)));
    ASSERT_TRUE(db()->addAttachment(attachment("VA_lower", "vm_lower", 50)));
    ASSERT_TRUE(db()->addAttachment(attachment("VA_nounderscore", "VMX", 51)));

    struct Case {
        const char* lookup;
        const char* found; // "" for none
    };
    for (const Case& c : {Case{"VAx1_abc", "VAx1_abc"}, Case{"VA_1_abc", ""}, Case{"vax1_abc", ""}, Case{"%", ""},
                          Case{"VA%", ""}, Case{"VA%2", "VA%2"}, Case{"VA_2", ""},
                          Case{"O'Brien\"; DROP TABLE KrAttachment; --", "O'Brien\"; DROP TABLE KrAttachment; --"}}) {
        SCOPED_TRACE(c.lookup);
        EXPECT_EQ(db()->getAttachment(c.lookup).getId(), c.found);
    }
    EXPECT_FALSE(db()->getAttachmentForVoicemail(50).hasId());
    EXPECT_FALSE(db()->getAttachmentForVoicemail(51).hasId());
    EXPECT_EQ(db()->getAttachmentForVoicemail(3).getId(), stored[2]);

    EXPECT_TRUE(db()->deleteAttachment(stored[2]));
    EXPECT_FALSE(db()->getAttachment(stored[2]).hasId());
    EXPECT_EQ(countRows("KrAttachment", ""), 4);
}

TEST_F(VvmStoreAttachments, FileContentGoesThroughTheStoreKey)
{
    fs::create_directories(attachDir());
    const std::string content = std::string("AMR\0\x01\xff body", 11);
    for (const std::string key : {"", "k3y"}) {
        SCOPED_TRACE(key.empty() ? "no key" : "with key");
        ASSERT_TRUE(open(key));
        const std::string name = "VA_" + std::to_string(key.size()) + "_Audio.amr";
        ASSERT_TRUE(db()->writeAttachmentFile(content, attachDir(), name));
        EXPECT_EQ(fs::exists(attachPath(name)), key.empty());
        EXPECT_EQ(fs::exists(attachPath(name + ".enc")), !key.empty());
        if (!key.empty()) {
            const auto plain = KorvelVisualVoicemail::Utils::CryptoUtils::DecryptFile(attachDir(), name, key);
            EXPECT_EQ(std::string(plain.begin(), plain.end()), content);
        } else {
            EXPECT_EQ(readTextFile(attachPath(name)), content);
        }
        EXPECT_EQ(db()->readAttachmentFile(attachDir(), name), content);
        EXPECT_EQ(db()->readAttachmentFile(attachDir(), "missing.amr"), "");
        DbManager::deleteInstance();
        fs::remove(dbFile());
    }
    // A folder that cannot hold files: the plain write reports false, the encrypted one raises.
    const std::string below = attachPath("VA_0_Audio.amr") + "/sub";
    ASSERT_TRUE(open(""));
    EXPECT_FALSE(db()->writeAttachmentFile(content, below, "x.amr"));
    DbManager::deleteInstance();
    fs::remove(dbFile());
    ASSERT_TRUE(open("k3y"));
    EXPECT_THROW(db()->writeAttachmentFile(content, below, "x.amr"), std::logic_error);
}

} // namespace
