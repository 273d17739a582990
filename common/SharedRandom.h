#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Korvel::Shared {

// The library's one pseudo-random generator, from which record ids, MIME boundaries and file salts
// are drawn. Each library carries its own (hidden visibility). The generator's state is not safe to
// touch from two threads at once, so every seed and draw is taken under one lock.
class SharedRandom {
public:
    // The 62 characters of record ids: a-z, A-Z, then the digits 1-9 and 0.
    static const std::string IdAlphabet;

    // Seeds the generator from the system's random source.
    static void seed();

    static std::uint32_t next();

    // `length` draws, each taken modulo the alphabet's length and naming one of its characters; all
    // drawn under one lock, so concurrent callers never interleave inside one text. An empty
    // alphabet gives an empty text.
    static std::string draw(std::size_t length, const std::string& alphabet);

    SharedRandom() = delete;
};

} // namespace Korvel::Shared
