#pragma once
// Counts every allocation of the program, so a benchmark can show that a
// steady-state step allocates nothing. Include it in one source file of a
// benchmark program only: it replaces the global operator new.
#include <atomic>
#include <cstdlib>
#include <new>

namespace kvbench {
inline std::atomic<long> g_allocations{0};
}  // namespace kvbench

[[gnu::noinline]] void* operator new(std::size_t size) {
    kvbench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
