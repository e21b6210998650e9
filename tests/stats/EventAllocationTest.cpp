// Once a child has played an event of a kind, playing it again allocates nothing on the main
// thread, over every frame from the input to the screen settling again: lifting a picture and
// letting it go nowhere, lifting it again after a pause, dropping it on its silhouette (the
// flight, the burst, the refill of its slot), the level's last drop and its celebration, going
// back to the map, opening level 1 from the map and going on to the next level. The whole game
// runs headless with every frame drawn; each event is counted right after one of its kind, as a
// child playing on does. Counted on the main thread only: the picture workers' rasters are
// theirs. Not here: a picture gained for the first time (its key is added to the store); the
// allocation benchmark prints it.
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
    {"lift again after the others were played",
     [](test::DrawnGame& game) {
         game.NextPicture();
         // Other pictures lifted and sent back, frame after frame without the first one's
         // shadow.
         for (int time = 0; time < 3; ++time) {
             game.SendBack(game.OtherRestingPicture());
         }
     },
     [](test::DrawnGame& game) {
         game.Grab(*game.RestingPicture());
         game.Settle(1);
         game.LetGo();
     }},
    {"the last drop and its celebration", [](test::DrawnGame& game) { game.HoldTheLastPicture(); },
     [](test::DrawnGame& game) { game.LetGo(); }},
    {"level 1 opened from the map",
     [](test::DrawnGame& game) {
         game.navigator().GoToMenu();
         game.Settle();
         game.AimAt(test::HeadlessGame::MapButton(0));
     },
     [](test::DrawnGame& game) { game.TapToOpen(0); }},
    {"the next level",
     [](test::DrawnGame& game) {
         if (game.navigator().currentLevel() != 0) {
             game.navigator().GoToMenu();
             game.Settle();
         }
         game.HoldTheLastPicture();
         game.LetGo();
         game.AimAt("Canvas/LevelFinished/Menu/Next");
     },
     [](test::DrawnGame& game) { game.TapToOpen(1); }},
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
