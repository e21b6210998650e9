// Once a child has played an event of a kind, playing it again allocates nothing on the main
// thread, over every frame from the input to the screen settling again: lifting a picture and
// letting it go nowhere, dropping it on its silhouette (the flight, the burst, the refill of
// its slot), going back to the map. The whole game runs headless with
// every frame drawn; each event is counted right after one of its kind, as a child playing on
// does. Counted on the main thread only: the picture workers' rasters are theirs. Not here:
// what the picture cache reads again after it dropped a picture not drawn for two seconds (the
// lift's light and shadow after a pause, the celebration's pictures after a level, a board's
// pictures after a visit to the map, depending on where its rounds fall), and a picture gained
// for the first time (its key is added to the store); the allocation benchmark prints those.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "play/DrawnGame.h"
#include "stats/AllocationCount.h"

namespace {

struct Case {
    const char* name;
    std::function<void(test::DrawnGame&)> prepare;  // not counted
    std::function<void(test::DrawnGame&)> event;
};

const Case Cases[] = {
    {"lift and let go nowhere", [](test::DrawnGame& game) { game.NextPicture(); },
     [](test::DrawnGame& game) {
         game.Grab(*game.RestingPicture());
         game.finger().MoveTo(engine::Vec2{2, 2}, 4);
         game.Settle(1);
         game.LetGo();
     }},
    {"drop on its silhouette",
     [](test::DrawnGame& game) {
         game.NextPicture();
         if (game.LastPictureLeft()) {
             game.FreshLevel();
         }
         game.HoldOverItsSilhouette(game.NextPicture());
     },
     [](test::DrawnGame& game) { game.LetGo(); }},
    {"back to the map",
     [](test::DrawnGame& game) {
         game.NextPicture();
         game.AimAt("Canvas/level-01/Return");
     },
     [](test::DrawnGame& game) {
         game.mouse().Click(game.tapAt);
         game.Settle();
     }},
};

TEST(EventAllocationTest, AnEventPlayedAgainAllocatesNothingOnTheMainThread) {
    test::DrawnGame game;
    // Every picture of level 1 gained once.
    game.FreshLevel();
    while (game.navigator().currentLevel() == 0 && game.RestingPicture() != nullptr) {
        game.HoldOverItsSilhouette(game.NextPicture());
        game.LetGo();
    }
    for (const Case& c : Cases) {
        for (int time = 0; time < 3; ++time) {
            c.prepare(game);
            const std::uint64_t before = ThreadAllocationCount();
            c.event(game);
            if (time > 0) {
                EXPECT_EQ(ThreadAllocationCount() - before, 0u) << c.name << ", time " << time;
            }
        }
    }
}

}  // namespace
