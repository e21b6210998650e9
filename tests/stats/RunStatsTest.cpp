// The run's figures split the main thread's allocations between the game and the GL driver:
// what is allocated inside a marked driver call (a present, a flush) counts as the driver's
// only, nested marks once, and what the run's extras allocate between frames is neither's.
#include "backends/sdl/RunStats.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <new>
#include <nlohmann/json.hpp>

#include "backends/sdl/DriverCall.h"
#include "stats/AllocationCount.h"
#include "support/TempDir.h"

namespace {

// `count` allocations the optimiser cannot leave out.
void Allocate(int count) {
    for (int i = 0; i < count; ++i) {
        void* volatile memory = ::operator new(16);
        ::operator delete(memory);
    }
}

sdl::SdlWindow::FrameInfo Drawn() {
    sdl::SdlWindow::FrameInfo frame;
    frame.drew = true;
    return frame;
}

TEST(RunStats, AllocationsInsideTheDriversCallsCountAsTheDriversAndTheRestAsTheGames) {
    const test::TempDir dir;
    const auto file = dir.path() / "stats.json";
    {
        sdl::RunStats stats(file, &ThreadAllocationCount);
        stats.Frame(Drawn());  // the first drawn frame ends start-up
        Allocate(2);
        sdl::DriverCall::Run([] {
            Allocate(3);
            // A marked call inside another (a flush inside a present) counts once.
            sdl::DriverCall::Run([] { Allocate(4); });
        });
        stats.Frame(Drawn());
        sdl::DriverCall::Run([] { Allocate(5); });
        Allocate(1);
        stats.Frame(sdl::SdlWindow::FrameInfo{});  // drew nothing
        // The extras', between frames, marked or not.
        sdl::DriverCall::Run([] { Allocate(6); });
        Allocate(7);
        stats.LeaveOutAllocations();
        stats.Frame(sdl::SdlWindow::FrameInfo{});
        ASSERT_TRUE(stats.Write(engine::Engine::Counts{}, "test"));
    }
    std::ifstream in(file);
    const nlohmann::json allocations = nlohmann::json::parse(in)["allocations"];
    EXPECT_EQ(allocations["game"]["inFramesThatDrew"], 2);
    EXPECT_EQ(allocations["glDriver"]["inFramesThatDrew"], 7);
    EXPECT_EQ(allocations["game"]["inFramesThatDrewNothing"], 1);
    EXPECT_EQ(allocations["glDriver"]["inFramesThatDrewNothing"], 5);
    EXPECT_EQ(allocations["byRunExtras"], 13);
}

TEST(RunStats, NoCountIsKeptForTheDriverWhenNoFiguresAreTaken) {
    const std::uint64_t before = sdl::DriverCall::allocations();
    sdl::DriverCall::Run([] { Allocate(3); });
    EXPECT_EQ(sdl::DriverCall::allocations(), before);
}

}  // namespace
