// The callables kept inside tweens and waits, and the pool their routines' frames come from.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "engine/core/InplaceFunction.h"
#include "engine/routine/RoutineFramePool.h"

namespace {

using Callback = engine::InplaceFunction<int()>;

// A callable whose captures say how many copies of it are alive.
Callback Counting(const std::shared_ptr<int>& captured) {
    // Captures by value, so each living copy of the callable adds one to the count, on top of the
    // caller's own pointer.
    return [captured] { return *captured; };
}

}  // namespace

// ---- InplaceFunction ------------------------------------------------------------------------

TEST(InplaceFunctionTest, CopiesShareTheCallableAndEachOwnsItsCaptures) {
    const auto captured = std::make_shared<int>(7);
    {
        const Callback first = Counting(captured);
        Callback second = first;
        Callback third;
        third = second;
        // The local pointer and the three callables make four.
        EXPECT_EQ(captured.use_count(), 4);
        EXPECT_EQ(first(), 7);
        EXPECT_EQ(second(), 7);
        EXPECT_EQ(third(), 7);
        // Assigning an empty function destroys the captures third held, which takes the count from
        // 4 to 3.
        third = Callback();
        EXPECT_EQ(captured.use_count(), 3);
    }
    EXPECT_EQ(captured.use_count(), 1) << "every copy's captures are destroyed with it";
}

TEST(InplaceFunctionTest, AMovedFromFunctionIsEmptyAndItsCapturesLiveOnceInTheNewOne) {
    const auto captured = std::make_shared<int>(3);
    Callback from = Counting(captured);
    Callback to = std::move(from);
    EXPECT_FALSE(from);
    EXPECT_TRUE(to);
    // A copy left behind in the moved-from function would make this 3.
    EXPECT_EQ(captured.use_count(), 2);
    // Starts out holding a 9, so the 3 returned below shows that the move replaced it.
    Callback assigned = Counting(std::make_shared<int>(9));
    assigned = std::move(to);
    EXPECT_FALSE(to);
    EXPECT_EQ(assigned(), 3);
    EXPECT_EQ(captured.use_count(), 2) << "the replaced callable's captures are gone";
}

TEST(InplaceFunctionTest, AnEmptyFunctionSaysSoAndACallableKeepsItsOwnState) {
    EXPECT_FALSE(Callback());
    EXPECT_FALSE(Callback(nullptr));
    int calls = 0;
    // n lives inside the callable and calls is written from it, so 2 after two calls means that
    // the same n was kept between them.
    const engine::InplaceFunction<void()> count = [&calls, n = 0]() mutable { calls = ++n; };
    count();
    count();
    EXPECT_EQ(calls, 2) << "a const call runs a callable that changes its own captures";
}

// ---- RoutineFramePool -----------------------------------------------------------------------

TEST(RoutineFramePoolTest, AFreedFrameIsHandedOutAgainForAnySizeOfItsGranuleOnly) {
    constexpr std::size_t Granule = engine::RoutineFramePool::Granule;
    // Granule + 8 takes up two granules, so the freed frame fits a later request for 2 * Granule
    // but not one for 3 * Granule.
    void* frame = engine::RoutineFramePool::Allocate(Granule + 8);
    engine::RoutineFramePool::Free(frame, Granule + 8);
    void* larger = engine::RoutineFramePool::Allocate(3 * Granule);
    EXPECT_NE(larger, frame) << "a frame of another granule must not get the freed one";
    void* again = engine::RoutineFramePool::Allocate(2 * Granule);
    EXPECT_EQ(again, frame) << "a frame of the same granule reuses the freed one";
    engine::RoutineFramePool::Free(again, 2 * Granule);
    engine::RoutineFramePool::Free(larger, 3 * Granule);
}

TEST(RoutineFramePoolTest, FramesTooLargeToPoolStillWork) {
    const std::size_t size = engine::RoutineFramePool::LargestPooled + 1;
    auto* frame = static_cast<unsigned char*>(engine::RoutineFramePool::Allocate(size));
    // The first and last bytes are written to touch both ends of a block one byte beyond the
    // largest pooled size.
    frame[0] = 1;
    frame[size - 1] = 2;
    engine::RoutineFramePool::Free(frame, size);
}
