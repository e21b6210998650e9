// The picture jobs' queue: whatever the pattern of pushes and takes (the ring wrapped round its
// end, grown while wrapped), the entries come out oldest first, each once, and a queue given
// room for a burst never grows within it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/RingQueue.h"

using engine::RingQueue;

namespace {

// A run of pushes (a positive count) and takes (a negative one).
struct Case {
    const char* name;
    std::size_t reserved;
    std::vector<int> steps;
};

const Case Cases[] = {
    {"filled and emptied", 4, {4, -4}},
    {"wrapped round the ring's end", 4, {3, -2, 3, -4}},
    {"grown while wrapped", 4, {3, -2, 6, -7}},
    {"grown from nothing reserved", 0, {9, -9}},
    {"taking and pushing by turns", 2, {1, -1, 2, -1, 2, -2, 3, -4}},
};

TEST(RingQueueTest, EntriesComeOutOldestFirstEachOnceWhateverTheRingDid) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        RingQueue<std::string> queue;
        queue.Reserve(c.reserved);
        int pushed = 0;
        int taken = 0;
        for (const int step : c.steps) {
            for (int i = 0; i < step; ++i) {
                queue.Push(std::string("picture-") + std::to_string(pushed++));
            }
            for (int i = 0; i < -step; ++i) {
                ASSERT_FALSE(queue.empty());
                EXPECT_EQ(queue.Pop(), "picture-" + std::to_string(taken++));
            }
            EXPECT_EQ(queue.size(), static_cast<std::size_t>(pushed - taken));
        }
        EXPECT_TRUE(queue.empty());
    }
}

TEST(RingQueueTest, AQueueReservedForABurstKeepsItsRingThroughIt) {
    RingQueue<std::string> queue;
    queue.Reserve(8);
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 8; ++i) {
            queue.Push(std::string(40, 'a'));
        }
        for (int i = 0; i < 5; ++i) {
            queue.Pop();
        }
        while (!queue.empty()) {
            queue.Pop();
        }
    }
    EXPECT_EQ(queue.capacity(), 8u);
}

}  // namespace
