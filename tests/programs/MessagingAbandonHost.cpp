// A host that ends without deleting its messaging client: it makes the client on its store, reads
// the store once and returns from main, leaving the client (and the store's session pool) open.
// Prints "main done" on its way out.
//
// Usage: messaging_abandon_host <folder for the store and attachments>

#include "messaging/api/IKrMessagingClient.h"
#include "messaging/api/KrMessagingClientFactory.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    using KorvelMessaging::Enums::ConfigKey;
    if (argc != 2) {
        std::fprintf(stderr, "usage: messaging_abandon_host <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::filesystem::create_directories(folder + "/db");
    std::filesystem::create_directories(folder + "/attach");
    static KorvelMessaging::KrMessagingClientFactory factory;
    KorvelMessaging::IKrMessagingClient* client = factory.createKrMessagingClient(
        KorvelMessaging::Enums::ClientType::Real, {{ConfigKey::DbDirectory, folder + "/db"},
                                                   {ConfigKey::AttachmentDirectory, folder + "/attach"},
                                                   {ConfigKey::CryptoKey, "abandon-host-key"}});
    try {
        client->getUnreadMessageCountAsync().get();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "store read failed: %s\n", e.what());
        return 1;
    }
    std::printf("main done\n");
    return 0;
}
