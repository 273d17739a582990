#include "common/SharedRandom.h"

#include <Poco/Random.h>

#include <mutex>

namespace Korvel::Shared {

namespace {

std::mutex& lock()
{
    static std::mutex mutex;
    return mutex;
}

// Seeded from the system's random source when first used, so ids drawn before anyone calls seed()
// still differ between processes started in the same second.
struct SeededRandom {
    SeededRandom() { random.seed(); }
    Poco::Random random;
};

Poco::Random& generator()
{
    static SeededRandom seeded;
    return seeded.random;
}

} // namespace

const std::string SharedRandom::IdAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";

void SharedRandom::seed()
{
    std::lock_guard<std::mutex> guard(lock());
    generator().seed();
}

std::uint32_t SharedRandom::next()
{
    std::lock_guard<std::mutex> guard(lock());
    return generator().next();
}

std::string SharedRandom::draw(std::size_t length, const std::string& alphabet)
{
    std::string text;
    if (alphabet.empty())
        return text;
    text.reserve(length);
    std::lock_guard<std::mutex> guard(lock());
    for (std::size_t i = 0; i < length; ++i)
        text.push_back(alphabet[generator().next() % alphabet.size()]);
    return text;
}

} // namespace Korvel::Shared
