#pragma once

// Counts the C++ heap (operator new/delete) of the whole process and of each thread, so a benchmark
// can report how many bytes one operation holds at its peak. Memory taken with malloc directly (for
// example by OpenSSL or SQLite) is not seen.
//
// The replacement operators are defined here: include this header in exactly one file of a program.

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace HeapCounter {

// Bytes held now by allocations made on this thread (minus those it freed), and the highest value
// since the last resetPeak().
inline thread_local std::int64_t tCurrent = 0;
inline thread_local std::int64_t tPeak = 0;

inline std::atomic<std::int64_t> gCurrent{0};
inline std::atomic<std::int64_t> gPeak{0};

inline void resetPeak()
{
    tPeak = tCurrent;
    gPeak.store(gCurrent.load());
}

// Peak bytes above what was held at the last resetPeak(), for this thread and for the process.
struct Mark {
    std::int64_t thread = tCurrent;
    std::int64_t process = gCurrent.load();
    std::int64_t threadPeak() const { return tPeak - thread; }
    std::int64_t processPeak() const { return gPeak.load() - process; }
};

inline void counted(void* p)
{
    const auto size = static_cast<std::int64_t>(malloc_usable_size(p));
    tCurrent += size;
    if (tCurrent > tPeak)
        tPeak = tCurrent;
    const std::int64_t now = gCurrent.fetch_add(size) + size;
    std::int64_t peak = gPeak.load();
    while (now > peak && !gPeak.compare_exchange_weak(peak, now)) {
    }
}

inline void uncounted(void* p)
{
    if (!p)
        return;
    const auto size = static_cast<std::int64_t>(malloc_usable_size(p));
    tCurrent -= size;
    gCurrent.fetch_sub(size);
}

inline void* allocate(std::size_t n)
{
    void* p = std::malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    counted(p);
    return p;
}

inline void release(void* p)
{
    uncounted(p);
    std::free(p);
}

} // namespace HeapCounter

void* operator new(std::size_t n) { return HeapCounter::allocate(n); }
void* operator new[](std::size_t n) { return HeapCounter::allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    try {
        return HeapCounter::allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return operator new(n, tag); }
void operator delete(void* p) noexcept { HeapCounter::release(p); }
void operator delete[](void* p) noexcept { HeapCounter::release(p); }
void operator delete(void* p, std::size_t) noexcept { HeapCounter::release(p); }
void operator delete[](void* p, std::size_t) noexcept { HeapCounter::release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { HeapCounter::release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { HeapCounter::release(p); }
