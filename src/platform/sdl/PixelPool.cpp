#include "PixelPool.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#ifdef QM_THREADS
#include <system_error>
#include <thread>
#endif

#include <SDL.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace qm {

namespace {
constexpr size_t kSmallest = 1u << 20;
constexpr size_t kMostKept = 48u << 20;  // two rooms' full-screen pictures, and the rest
constexpr size_t kSlack = 64u << 10;     // a kept block serves a request this much smaller
constexpr int kSlots = 16;

struct Kept {
    void* block;
    size_t size;
};

std::mutex guard;
Kept slots[kSlots];
int count = 0;
size_t kept = 0;
bool installed = false;

// A kept block of about n bytes; failing that, kept blocks of n bytes or more together are
// freed first, so what is kept never adds to what is mapped.
void* Take(size_t n) {
    Kept drop[kSlots];
    int dropped = 0;
    {
        std::lock_guard<std::mutex> hold(guard);
        for (int i = 0; i < count; ++i)
            if (slots[i].size >= n && slots[i].size - n <= kSlack) {
                void* block = slots[i].block;
                kept -= slots[i].size;
                slots[i] = slots[--count];
                return block;
            }
        for (size_t freed = 0; freed < n && count > 0;) {
            drop[dropped] = slots[--count];
            kept -= drop[dropped].size;
            freed += drop[dropped++].size;
        }
    }
    for (int i = 0; i < dropped; ++i) std::free(drop[i].block);
    return nullptr;
}

// A fresh picture-sized block from malloc is about to be written whole (SDL zeroes a new
// surface, then it is drawn): its pages are put in at once, in one call, rather than faulted
// in one by one. Nothing is mapped that the memset would not touch anyway.
void* Populated(void* block, size_t n) {
#ifdef MADV_POPULATE_WRITE
    if (block) {
        long page = ::sysconf(_SC_PAGESIZE);
        auto at = reinterpret_cast<uintptr_t>(block);
        uintptr_t from = (at + page - 1) & ~uintptr_t(page - 1), to = (at + n) & ~uintptr_t(page - 1);
        if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
    }
#else
    (void)n;
#endif
    return block;
}

void* PoolMalloc(size_t n) {
    if (n >= kSmallest) {
        if (void* block = Take(n)) return block;
        return Populated(std::malloc(n), n);
    }
    return std::malloc(n);
}

void* PoolCalloc(size_t n, size_t size) {
    if (size != 0 && n > SIZE_MAX / size) return nullptr;
    size_t total = n * size;
    if (total >= kSmallest)
        if (void* block = Take(total)) return std::memset(block, 0, total);
    return std::calloc(n, size);
}

void* PoolRealloc(void* p, size_t n) { return std::realloc(p, n); }

// Kept for the next request of about its size if there is room, freed otherwise.
void KeepOrFree(void* block) {
    size_t size = ::malloc_usable_size(block);
    if (size >= kSmallest) {
        std::lock_guard<std::mutex> hold(guard);
        if (count < kSlots && kept + size <= kMostKept) {
            slots[count++] = {block, size};
            kept += size;
            return;
        }
    }
    std::free(block);
}

void PoolFree(void* p) {
    if (p) KeepOrFree(p);
}

#ifdef QM_THREADS
// Joined by the next drain, or at exit if no draw came.
struct Warming {
    std::thread thread;
    ~Warming() {
        if (thread.joinable()) thread.join();
    }
} warming;
#endif
}  // namespace

void WarmPixelBlock(size_t bytes) {
#ifdef QM_THREADS
    if (!installed || warming.thread.joinable() || bytes < kSmallest) return;
    try {
        warming.thread = std::thread([bytes] {
            if (void* block = Populated(std::malloc(bytes), bytes)) KeepOrFree(block);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the first frame faults its memory in itself.
    }
#else
    (void)bytes;
#endif
}

void InstallPixelPool() {
    if (installed) return;
    installed = SDL_SetMemoryFunctions(PoolMalloc, PoolCalloc, PoolRealloc, PoolFree) == 0;
}

void DrainPixelPool() {
    if (!installed) return;
#ifdef QM_THREADS
    if (warming.thread.joinable()) warming.thread.join();  // a block warmed too late goes with the rest
#endif
    Kept drop[kSlots];
    int n = 0;
    {
        std::lock_guard<std::mutex> hold(guard);
        n = count;
        std::memcpy(drop, slots, sizeof(Kept) * static_cast<size_t>(n));
        count = 0;
        kept = 0;
    }
    for (int i = 0; i < n; ++i) std::free(drop[i].block);
}

}  // namespace qm
