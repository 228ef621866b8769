/*
 * Replaces the global operator new and delete so that heap requests made through them are counted
 * and then served by malloc and free. The four new forms go through allocate, which bumps an
 * atomic counter and, while armed, calls the empty trace hook before the memory is taken.
 */
#include "bench/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
std::atomic<bool> armed{false};

void* allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (armed.load(std::memory_order_relaxed)) gs_traced_allocation(size);
    // malloc(0) may return null, which the throwing forms would turn into bad_alloc, so a zero
    // size asks for one byte.
    return std::malloc(size ? size : 1);
}
}  // namespace

extern "C" __attribute__((noinline)) void gs_traced_allocation(unsigned long size) {
    // The asm statement counts as a side effect, so the otherwise empty call is not optimised
    // away.
    asm volatile("" : : "r"(size) : "memory");
}

void gs::bench::armAllocationTrace(bool on) {
    armed.store(on, std::memory_order_relaxed);
}

long gs::bench::allocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
