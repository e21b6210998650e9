#include "engine/routine/RoutineFramePool.h"

#include <array>
#include <new>

// Under AddressSanitizer a kept frame is poisoned until it is handed out again, so that a
// routine touched after its end is still reported as a use after free: all of it but the link
// to the next kept frame, which the leak checker must see to know the frames are still kept.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define TANDORA_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define TANDORA_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define TANDORA_POISON(address, size) ((void)(address), (void)(size))
#define TANDORA_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace engine {

namespace {

// A kept frame holds the link to the next one of its size in its first bytes.
struct FreeFrame {
    FreeFrame* next;
};

constexpr std::size_t SizeCount = RoutineFramePool::LargestPooled / RoutineFramePool::Granule;
constinit std::array<FreeFrame*, SizeCount> g_free{};

// The free list for frames of `size` bytes, which holds blocks of (index + 1) granules.
std::size_t Index(std::size_t size) {
    return (size + RoutineFramePool::Granule - 1) / RoutineFramePool::Granule - 1;
}

}  // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
    if (size == 0 || size > LargestPooled) {
        return ::operator new(size);
    }
    const std::size_t index = Index(size);
    FreeFrame* frame = g_free[index];
    if (frame == nullptr) {
        return ::operator new((index + 1) * Granule);
    }
    g_free[index] = frame->next;
    TANDORA_UNPOISON(frame, (index + 1) * Granule);
    return frame;
}

void RoutineFramePool::Free(void* frame, std::size_t size) noexcept {
    if (frame == nullptr) {
        return;
    }
    if (size == 0 || size > LargestPooled) {
        ::operator delete(frame);
        return;
    }
    const std::size_t index = Index(size);
    FreeFrame* kept = new (frame) FreeFrame{g_free[index]};
    g_free[index] = kept;
    TANDORA_POISON(kept + 1, (index + 1) * Granule - sizeof(FreeFrame));
}

}  // namespace engine
