// The allocation counter behind the figures: every form of operator new counts once, on the
// program's count and on the calling thread's, and hands back memory that the matching delete
// takes back (the sanitizer build checks the pairing).
#include "stats/AllocationCount.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <thread>

namespace {

constexpr std::size_t Wide = 64;  // wider than any fundamental type
// Being over-aligned, it makes a plain new-expression choose the operator new that takes an
// align_val_t, and delete the matching one.
struct alignas(Wide) WideBlock {
    unsigned char bytes[Wide * 3];
};

// One row of the table: free must be the exact counterpart of allocate, since the sanitizer build
// rejects a mixed pair. An alignment of 1 lets any address pass, for the forms that promise
// nothing special.
struct Form {
    const char* name;
    std::size_t alignment;
    std::function<void*()> allocate;
    std::function<void(void*)> free;
};

TEST(AllocationCount, EveryFormOfNewCountsOnceAndIsTakenBackByItsDelete) {
    constexpr auto Aligned = static_cast<std::align_val_t>(Wide);
    const Form forms[] = {
        {"new", 1, [] { return ::operator new(24); }, [](void* p) { ::operator delete(p); }},
        {"new[]", 1, [] { return ::operator new[](24); }, [](void* p) { ::operator delete[](p); }},
        {"new, nothrow", 1, [] { return ::operator new(24, std::nothrow); },
         [](void* p) { ::operator delete(p, std::nothrow); }},
        {"new[], nothrow", 1, [] { return ::operator new[](24, std::nothrow); },
         [](void* p) { ::operator delete[](p, std::nothrow); }},
        {"new, aligned", Wide, [=] { return ::operator new(24, Aligned); },
         [=](void* p) { ::operator delete(p, Aligned); }},
        {"new[], aligned", Wide, [=] { return ::operator new[](200, Aligned); },
         [=](void* p) { ::operator delete[](p, 200, Aligned); }},
        {"new, aligned, nothrow", Wide, [=] { return ::operator new(24, Aligned, std::nothrow); },
         [=](void* p) { ::operator delete(p, Aligned, std::nothrow); }},
        {"new[], aligned, nothrow", Wide,
         [=] { return ::operator new[](24, Aligned, std::nothrow); },
         [=](void* p) { ::operator delete[](p, Aligned, std::nothrow); }},
        {"new of an over-aligned type", Wide, [] { return static_cast<void*>(new WideBlock); },
         [](void* p) { delete static_cast<WideBlock*>(p); }},
        {"new of an empty size", 1, [] { return ::operator new(0); },
         [](void* p) { ::operator delete (p, std::size_t{0}); }},
    };
    for (const Form& form : forms) {
        // Both counters keep running for the whole program, so only differences mean anything. The
        // table was built before these readings, which keeps whatever its std::function members
        // allocate out of the figures.
        const std::uint64_t all = AllocationCount();
        const std::uint64_t mine = ThreadAllocationCount();
        void* memory = form.allocate();
        EXPECT_EQ(AllocationCount() - all, 1u) << form.name;
        EXPECT_EQ(ThreadAllocationCount() - mine, 1u) << form.name;
        // Stops the test here, because a null from a nothrow form would pass the alignment check
        // below: 0 % 64 is 0.
        ASSERT_NE(memory, nullptr) << form.name;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory) % form.alignment, 0u) << form.name;
        form.free(memory);
    }
}

TEST(AllocationCount, AnotherThreadsAllocationsCountForTheProgramButNotForThisThread) {
    const std::uint64_t all = AllocationCount();
    const std::uint64_t mine = ThreadAllocationCount();
    std::uint64_t theirs = 0;
    std::thread other([&theirs] {
        // Read inside the new thread, so that anything allocated there before the lambda runs
        // stays out of the difference.
        const std::uint64_t start = ThreadAllocationCount();
        delete new WideBlock;
        theirs = ThreadAllocationCount() - start;
    });
    // The join must come before theirs is read: it ends the other thread's use of the captured
    // reference and makes its write visible here.
    other.join();
    // The program's count may rise by more than the two parts, as the other thread can allocate
    // outside its measured stretch. With 2 allocations here and 1 there, it must rise by at least
    // 3.
    EXPECT_EQ(theirs, 1u);
    // Starting the thread allocates on this thread; the other thread's block is not among them.
    EXPECT_GE(AllocationCount() - all, ThreadAllocationCount() - mine + theirs);
}

}  // namespace
