// Many threads on the voicemail store at once: the one mutex keeps every operation whole.
#include "tests/voicemail/internal/VvmStoreFixture.h"

#include <atomic>
#include <thread>

using namespace VvmStoreTest;

namespace {

using VvmStoreThreads = VvmStore;

TEST_F(VvmStoreThreads, ConcurrentWritersReadersAndGreetingSwitchesStayConsistent)
{
    ASSERT_TRUE(open("k3y"));
    constexpr int Threads = 8;
    constexpr int Rounds = 25;
    for (int t = 0; t < Threads; ++t)
        ASSERT_FALSE(db()->addVoicemailGreeting(greeting("VG_t" + std::to_string(t), GreetingType::Custom, false,
                                                         100 + t, 10), false)
                         .empty());

    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([t, &failures] {
            DbManager* store = DbManager::getInstance();
            for (int i = 0; i < Rounds; ++i) {
                const std::uint32_t uid = static_cast<std::uint32_t>(1000 * (t + 1) + i);
                const std::string id = "VM_" + std::to_string(uid);
                if (!store->addVoicemailMessage(voicemail(id, uid, uid, uid)))
                    ++failures;
                if (store->getVoicemailMessage(uid).getId() != id)
                    ++failures;
                if (!store->updateVoicemailMessage(id, false, uid + 1))
                    ++failures;
                if (!store->getStatusConfig().isSet())
                    ++failures;
                // Another thread may have switched this greeting off or on in between: the answer
                // varies, the one-active rule must not.
                store->updateGreetingFull("VG_t" + std::to_string(t), i % 3 != 2, uid);
                if (store->getAllVoicemailGreetings().size() != Threads + 1)
                    ++failures;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(db()->getAllVoicemailMessages().size(), static_cast<std::size_t>(Threads * Rounds));
    EXPECT_EQ(db()->getUnseenVoicemailMessageCount(), 0);
    int active = 0;
    for (const auto& row : db()->getAllVoicemailGreetings())
        active += row.getActiveFlag() ? 1 : 0;
    EXPECT_LE(active, 1);
    EXPECT_EQ(db()->getVoicemailGreetings(GreetingType::Custom).size(), static_cast<std::size_t>(Threads));
}

} // namespace
