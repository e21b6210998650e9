// The level map played headless through the pointer path: the buttons' looks and taps for every
// stage of progress, the growing and shrinking marker, the walk along the path to the fifth,
// ninth, thirteenth and seventeenth levels, the map's fitting to narrow screens, the hand
// demonstration, a stored state the map does not know, and an idle map that draws nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "app/LaunchOptions.h"
#include "app/ScreenGeometry.h"
#include "app/UiDump.h"
#include "backends/headless/HeadlessRenderer.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "game/GameController.h"
#include "menu/MainMenu.h"
#include "menu/MenuButton.h"
#include "persistence/PrefsController.h"
#include "support/HeadlessGame.h"
#include "support/LogCapture.h"
#include "support/ScriptedPointer.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;

class MapTest : public ::testing::Test {
protected:
    void Start(const engine::Screen& screen = *LaunchOptions::DeviceScreen("phone")) {
        game.game().engine().setScreen(screen);
        game.StartMainScene();
    }

    MainMenu& menu() { return game.Get<MainMenu>(); }
    SceneController& navigator() { return game.navigator(); }
    MenuButton& Button(int level) { return *menu().button(level); }
    MyImage& Marker() { return *menu().point(); }
    float MarkerScale() { return Marker().scale().x; }
    bool MenuShown() { return menu().object().activeSelf(); }
    bool BarHidden() { return menu().menuButtons()->GetBool(MainMenu::Hide); }
    float Walked() { return menu().completedLine()->progress(); }
    engine::SceneObject& Hand() { return *menu().tutorial()->cursor(); }
    bool Part(int level, const char* name) {
        return game.world()
            .Find(test::HeadlessGame::MapButton(level) + "/Dot/" + name)
            ->activeSelf();
    }
    void Tap(int level) { mouse.Click(std::string_view(test::HeadlessGame::MapButton(level))); }

    // Sets every level's state in memory and shows the map again, as coming home would.
    void SetProgress(int completed) {
        auto& levels = PrefsController::Instance().levels();
        for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
            levels[i].setValue(i < completed    ? LevelCompletion::COMPLETED
                               : i == completed ? LevelCompletion::CURRENT
                                                : LevelCompletion::CLOSED);
        }
        menu().object().SetActive(false);
        menu().object().SetActive(true);
        game.Step();
    }
    // Opens a level from the map and comes straight home, so the marker shrinks.
    void OpenAndComeHome(int level) {
        ASSERT_TRUE(game.OpenFromMap(mouse, level));
        navigator().GoToMenu();
    }

    test::HeadlessGame game;
    test::ScriptedPointer mouse{game.game().engine(),
                                [this](float deltaTime) { game.Step(deltaTime); },
                                engine::PointerInput::MouseId};
};

TEST_F(MapTest, EachButtonShowsItsLevelsStateAndOnlyReachedLevelsCanBeTapped) {
    Start();
    const int count = menu().buttonCount();
    ASSERT_EQ(count, 20);
    for (int completed = 0; completed <= count; ++completed) {
        SCOPED_TRACE("levels completed: " + std::to_string(completed));
        SetProgress(completed);
        for (int i = 0; i < count; ++i) {
            const bool reached = i <= completed;
            const char* look = i < completed ? "dancing" : i == completed ? "current" : "closed";
            EXPECT_EQ(Button(i).button()->interactable(), reached) << i;
            EXPECT_EQ(Button(i).animator()->stateName(), look) << i;
            EXPECT_EQ(Part(i, "Lock"), !reached) << i;
            EXPECT_EQ(Part(i, "Picture"), reached) << i;
            EXPECT_EQ(Part(i, "Star"), i < completed) << i;
        }
        // The walked line reaches the current level; all completed, the whole path.
        EXPECT_FLOAT_EQ(Walked(), static_cast<float>(completed));
    }

    // A tap on a level not reached opens nothing; on a reached one, after the marker's grow.
    SetProgress(3);
    Tap(5);
    game.Run(1.5f);
    EXPECT_EQ(navigator().currentLevel(), -1);
    EXPECT_FALSE(Marker().active());
    EXPECT_TRUE(game.OpenFromMap(mouse, 1)) << "a completed level can be replayed";
    navigator().GoToMenu();
    game.Run(1.2f);
    EXPECT_TRUE(game.OpenFromMap(mouse, 3));
}

TEST_F(MapTest, TheMarkerGrowsInTheLevelsColourBeforeTheLevelOpensAndShrinksOnTheWayHome) {
    Start();
    Tap(0);
    EXPECT_TRUE(Marker().active());
    EXPECT_EQ(Marker().color(), Button(0).pointColor());
    EXPECT_EQ(Marker().position(), Button(0).pointPosition());
    EXPECT_TRUE(BarHidden());
    game.Run(0.5f);
    EXPECT_NEAR(MarkerScale(), 1 + 99 * 0.5f, 99 * 2 * Frame);
    EXPECT_EQ(navigator().currentLevel(), -1);
    game.Run(0.5f + Frame);
    EXPECT_EQ(navigator().currentLevel(), 0);
    EXPECT_FALSE(MenuShown());
    EXPECT_FLOAT_EQ(MarkerScale(), MainMenu::CoverScale);
    EXPECT_EQ(game.Get<engine::Camera>().backgroundColor(), Button(0).pointColor());

    navigator().GoToMenu();
    EXPECT_TRUE(menu().markerScaling());
    game.Run(0.5f);
    EXPECT_NEAR(MarkerScale(), 100 - 99 * 0.5f, 99 * 2 * Frame);
    EXPECT_TRUE(BarHidden());
    game.Run(0.5f + Frame);
    EXPECT_FALSE(Marker().active());
    EXPECT_FLOAT_EQ(MarkerScale(), 1);
    EXPECT_FALSE(BarHidden());
    EXPECT_FALSE(menu().markerScaling());
    game.Run(0.4f);
    EXPECT_EQ(menu().menuButtons()->object().rect().anchoredPosition(), engine::Vec2(0, 0))
        << "the bar has slid back";
}

TEST_F(MapTest, ASecondTapDuringTheGrowOpensOnlyTheLastTappedLevel) {
    Start();
    SetProgress(1);
    Tap(0);
    game.Run(0.5f);
    const float halfway = MarkerScale();
    Tap(1);
    EXPECT_EQ(Marker().color(), Button(1).pointColor());
    EXPECT_EQ(Marker().position(), Button(1).pointPosition());
    game.Run(0.6f);
    EXPECT_EQ(navigator().currentLevel(), -1) << "the first grow never completes";
    EXPECT_GT(MarkerScale(), halfway);
    game.Run(0.5f);
    EXPECT_EQ(navigator().currentLevel(), 1);
}

TEST_F(MapTest, TheWalkToTheFifthNinthThirteenthAndSeventeenthLevelsFollowsItsTimeline) {
    Start();
    for (const int next : {4, 8, 12, 16}) {
        SCOPED_TRACE("walk to level index " + std::to_string(next));
        SetProgress(next - 1);
        ASSERT_TRUE(game.OpenFromMap(mouse, next - 1));
        navigator().CurrentLevelCompleted();
        navigator().GoToNextLevel();

        // 0 s: the marker covers the map on the completed level and starts shrinking; the
        // walked line is drawn back to the completed level.
        EXPECT_TRUE(MenuShown());
        EXPECT_EQ(navigator().currentLevel(), next);
        EXPECT_EQ(Marker().position(), Button(next - 1).pointPosition());
        EXPECT_FLOAT_EQ(MarkerScale(), MainMenu::CoverScale);
        EXPECT_FLOAT_EQ(Walked(), static_cast<float>(next - 1));
        EXPECT_TRUE(BarHidden());
        // 1 s: the marker is gone and the bar shows again; the line starts to grow.
        game.Run(1.0f + Frame);
        EXPECT_FALSE(Marker().active());
        EXPECT_FALSE(BarHidden());
        EXPECT_NEAR(Walked(), next - 1.0f, 2 * Frame);
        game.Run(0.5f);
        EXPECT_NEAR(Walked(), next - 0.5f, 2 * Frame);
        // 2 s: the line reaches the next level, whose marker appears in its colour and grows
        // (each stage starts in the frame after the one before ends).
        game.Run(0.5f + 4 * Frame);
        EXPECT_FLOAT_EQ(Walked(), static_cast<float>(next));
        EXPECT_TRUE(Marker().active());
        EXPECT_EQ(Marker().position(), Button(next).pointPosition());
        EXPECT_EQ(Marker().color(), Button(next).pointColor());
        EXPECT_LT(MarkerScale(), 10);
        EXPECT_TRUE(BarHidden());
        // 3 s: the next level opens.
        game.Run(1.0f);
        EXPECT_FALSE(MenuShown());
        EXPECT_TRUE(navigator().level(next)->object().activeSelf());
        navigator().GoToMenu();
        game.Run(1.1f);
    }
}

TEST_F(MapTest, TheWalkOpensAtOnceWithoutAShrinkAndPausesWhenTheLineIsAlreadyFurther) {
    Start();
    SetProgress(5);
    // No shrink running: the grow starts at once.
    menu().PlayLevelAfterAnim(2);
    EXPECT_TRUE(menu().markerScaling());
    game.Run(1.0f + Frame);
    EXPECT_EQ(navigator().currentLevel(), 2);

    // A shrink running, and the walked line already beyond the level: no line animation, a
    // pause of 0.5 s after the shrink, then the grow.
    navigator().GoToMenu();
    menu().PlayLevelAfterAnim(3);
    game.Run(1.0f + 2 * Frame);
    EXPECT_FALSE(Marker().active());
    EXPECT_FLOAT_EQ(Walked(), 5);
    game.Run(0.4f);
    EXPECT_FALSE(Marker().active()) << "still pausing";
    game.Run(0.2f);
    EXPECT_TRUE(Marker().active());
    EXPECT_EQ(Marker().position(), Button(3).pointPosition());
    game.Run(1.0f);
    EXPECT_EQ(navigator().currentLevel(), 3);
    EXPECT_FLOAT_EQ(Walked(), 5);
}

TEST_F(MapTest, BelowAnAspectOf135TheMapTakesTheWholeHeightOnItsFirstFrame) {
    struct Case {
        int width;
        int height;
        bool refit;
    };
    for (const Case c : {Case{1349, 1000, true}, Case{1350, 1000, false}, Case{1024, 768, true},
                         Case{1920, 1080, false}, Case{1000, 1000, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        test::HeadlessGame fresh;
        fresh.game().engine().setScreen(
            {c.width, c.height, {0, 0, float(c.width), float(c.height)}});
        fresh.StartMainScene();
        const engine::SceneObject* map = fresh.world().Find("Canvas/MainMenu/SafeArea/Map");
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->rect().sizeDelta().y == 640, c.refit);
        EXPECT_EQ(map->rect().anchoredPosition() == engine::Vec2(0, 0), c.refit);
    }
}

// A portrait screen turns the map so its chapters run down the screen: every button stays a
// child's fingertip wide (over 11 mm on a phone some 70 mm wide), inside the screen, and opens
// its level when tapped; turned back to landscape, the map is as it was.
TEST_F(MapTest, OnAPortraitScreenTheMapTurnsAndItsButtonsStayBig) {
    for (const auto& [width, height] :
         {std::pair{540, 960}, std::pair{720, 1280}, std::pair{600, 1000}, std::pair{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        test::HeadlessGame fresh;
        fresh.game().engine().setScreen({width, height, {0, 0, float(width), float(height)}});
        fresh.StartMainScene();
        const auto levelRects = [&fresh] {
            std::vector<engine::Rect> rects;
            const auto view = nlohmann::json::parse(UiDump::Describe(fresh.game()));
            for (const auto& element : view["elements"]) {
                if (element["kind"] == "level") {
                    const auto& r = element["rect"];
                    rects.push_back({r[0].get<float>(), r[1].get<float>(), r[2].get<float>(),
                                     r[3].get<float>()});
                }
            }
            return rects;
        };
        const std::vector<engine::Rect> rects = levelRects();
        ASSERT_EQ(rects.size(), 20u);
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_GE(rects[i].width, 0.16f * float(width)) << i;
            EXPECT_GE(rects[i].x, 0) << i;
            EXPECT_GE(rects[i].y, 0) << i;
            EXPECT_LE(rects[i].x + rects[i].width, float(width)) << i;
            EXPECT_LE(rects[i].y + rects[i].height, float(height)) << i;
        }
        // The chapters run down the screen: the last level is below the first.
        EXPECT_GT(std::abs(rects[19].y - rects[0].y), std::abs(rects[19].x - rects[0].x));
        // The first button's picture stands upright.
        const engine::SceneObject* first = fresh.world().Find(test::HeadlessGame::MapButton(0));
        const engine::Vec3 turn =
            first->rect().localEulerAngles() + first->parent()->rect().localEulerAngles();
        EXPECT_NEAR(turn.z, 0, 1e-3f);

        test::ScriptedPointer finger{fresh.game().engine(),
                                     [&fresh](float deltaTime) { fresh.Step(deltaTime); }, 1};
        ASSERT_TRUE(fresh.OpenFromMap(finger, 0));
        fresh.navigator().GoToMenu();
        fresh.Run(1.2f);

        // Turned to landscape, the map lies as on a landscape screen.
        fresh.game().engine().setScreen({height, width, {0, 0, float(height), float(width)}});
        fresh.Steps(2);
        const std::vector<engine::Rect> landscape = levelRects();
        ASSERT_EQ(landscape.size(), 20u);
        EXPECT_GT(std::abs(landscape[19].x - landscape[0].x),
                  std::abs(landscape[19].y - landscape[0].y));
        EXPECT_GE(landscape[0].y, 0);
        EXPECT_LE(landscape[0].y + landscape[0].height, float(width));
    }
}

// The camera keeps the colour of the level last played; the map shows its own paper around it,
// as on the first start.
TEST_F(MapTest, BackOnTheMapItsPaperIsTheSameAsOnTheFirstStart) {
    Start();
    const engine::Screen& screen = game.game().engine().screen();
    headless::HeadlessRenderer renderer({screen.width, screen.height},
                                        test::AssetDirectory() / "pictures");
    const auto corner = [&] {
        game.game().engine().Render(renderer, true);
        return renderer.Pixel(2, screen.height / 2);
    };
    const engine::Color32 first = corner();
    ASSERT_TRUE(game.OpenFromMap(mouse, 0));
    navigator().GoToMenu();
    game.Run(1.5f);
    const engine::Color32 back = corner();
    EXPECT_EQ(std::tuple(back.r, back.g, back.b), std::tuple(first.r, first.g, first.b));
}

TEST_F(MapTest, TheHandPointsAtTheCurrentLevelOnceFiveSecondsAfterTheMapShows) {
    Start();
    UITutorial& tutorial = *menu().tutorial();
    const engine::Vec3 rest = Hand().rect().localPosition();
    // Started once, however often it is asked.
    const std::size_t routines = game.world().scheduler().runningCount();
    tutorial.StartTutorial([] { return engine::Vec3{0, 0, 0}; });
    EXPECT_EQ(game.world().scheduler().runningCount(), routines) << "one run only";
    EXPECT_TRUE(tutorial.running());
    game.Run(4.9f);
    EXPECT_FALSE(Hand().activeSelf());
    // The target is read at the end of the wait: the level that became current meanwhile.
    auto& levels = PrefsController::Instance().levels();
    levels[0].setValue(LevelCompletion::COMPLETED);
    levels[1].setValue(LevelCompletion::CURRENT);
    const engine::Vec2 target = Button(1).position();

    // The hand shows at the end of the wait, and the phases follow from there: the approach
    // for 0.6 s, the press for 0.2 s, the release for 0.2 s, the return for 1 s.
    float waited = 4.9f;
    while (!Hand().activeSelf() && waited < 5.5f) {
        game.Step();
        waited += Frame;
    }
    EXPECT_NEAR(waited, 5.0f, 4 * Frame);
    EXPECT_EQ(Hand().rect().localPosition(), rest);
    struct Pose {
        float after;  // seconds after the previous pose
        bool atTarget;
        float scale;
        float tilt;
    };
    const Pose poses[] = {{0.6f, true, 1.0f, 0}, {0.2f, true, 0.8f, 5}, {0.2f, true, 1.0f, 0}};
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.after);
        game.Run(pose.after);
        EXPECT_TRUE(Hand().activeSelf());
        const engine::Vec3 at = Hand().rect().localPosition();
        EXPECT_EQ(pose.atTarget, std::hypot(at.x - target.x, at.y - target.y) < 1) << at.x;
        EXPECT_NEAR(Hand().rect().localScale().x, pose.scale, 0.03f);
        EXPECT_NEAR(Hand().rect().localEulerAngles().z, pose.tilt, 0.5f);
    }
    game.Run(1.0f + Frame);
    EXPECT_FALSE(Hand().activeSelf());
    EXPECT_EQ(Hand().rect().localPosition(), rest);
    EXPECT_FALSE(tutorial.running());
    game.Run(8.0f);
    EXPECT_FALSE(Hand().activeSelf()) << "once per showing";
}

// Wherever the current level lies, the hand's way there and back keeps its body off the bar's
// buttons: on a landscape screen the bar stands down the right edge, on a portrait one along the
// top from the right, over the levels of the top row.
TEST_F(MapTest, OnEveryScreenShapeTheHandsWayToTheCurrentLevelStaysOffTheBarsButtons) {
    for (const auto& [width, height] :
         {std::pair{1920, 1080}, std::pair{640, 480}, std::pair{2400, 1080}, std::pair{800, 800},
          std::pair{480, 800}, std::pair{720, 1280}, std::pair{1080, 2400}}) {
        for (const int current : {0, 3, 4, 19}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + ", level " +
                         std::to_string(current + 1));
            test::HeadlessGame fresh;
            fresh.game().engine().setScreen({width, height, {0, 0, float(width), float(height)}});
            auto& levels = PrefsController::Instance().levels();
            fresh.StartMainScene();
            for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
                levels[i].setValue(i < current    ? LevelCompletion::COMPLETED
                                   : i == current ? LevelCompletion::CURRENT
                                                  : LevelCompletion::CLOSED);
            }
            MainMenu& map = fresh.Get<MainMenu>();
            map.object().SetActive(false);
            map.object().SetActive(true);
            // The bar's buttons are discs, as is the hand's body: the middle of its picture,
            // which is turned, so its box is wider than the hand.
            std::vector<std::pair<engine::Vec2, float>> bar;
            for (const char* name : {"Settings", "Collection"}) {
                const engine::Rect r = ScreenGeometry::WindowRect(
                    *fresh.world().Find(std::string("Canvas/MainMenu/SafeArea/MenuButtons/") +
                                        name),
                    height);
                bar.emplace_back(r.center(), r.width / 2);
            }
            const engine::SceneObject& hand = *map.tutorial()->cursor()->Find("Hand");
            int shownFrames = 0;
            float closest = 1e9f;
            for (float t = 0; t < 7.2f; t += Frame) {
                fresh.Step(Frame);
                if (!hand.activeInHierarchy()) {
                    continue;
                }
                ++shownFrames;
                const engine::Rect box = ScreenGeometry::WindowRect(hand, height);
                const float body = 0.3f * box.width / std::sqrt(2.0f);
                for (const auto& [centre, radius] : bar) {
                    closest =
                        std::min(closest, glm::distance(box.center(), centre) - radius - body);
                }
            }
            EXPECT_GT(shownFrames, 60) << "the hand showed";
            EXPECT_GT(closest, 0) << "the hand's body came over a bar button";
        }
    }
}

TEST_F(MapTest, StoppingTheHandDuringTheWaitOrTheMotionPutsItBackAtRest) {
    Start();
    UITutorial& tutorial = *menu().tutorial();
    const engine::Vec3 rest = Hand().rect().localPosition();
    // The settings open during the wait: the hand never shows, and starts afresh only when the
    // map is shown again.
    game.Run(2.0f);
    menu().OnSettingsClick();
    navigator().HideSettings();
    game.Run(5.0f);
    EXPECT_FALSE(Hand().activeSelf());
    tutorial.StartTutorial([] { return engine::Vec3{0, 0, 0}; });
    game.Run(4.9f);
    EXPECT_FALSE(Hand().activeSelf()) << "a fresh 5 s wait";
    // Stopped in the motion: back at rest at unit scale, and still shown.
    game.Run(0.5f);
    EXPECT_TRUE(Hand().activeSelf());
    tutorial.StopTutorial();
    EXPECT_EQ(Hand().rect().localPosition(), rest);
    EXPECT_EQ(Hand().rect().localScale(), engine::Vec3(1, 1, 1));
    EXPECT_TRUE(Hand().activeSelf());
    EXPECT_FALSE(tutorial.running());
}

TEST_F(MapTest, AStoredStateTheMapDoesNotKnowIsLoggedAndTheMapStillShows) {
    Start();
    // Through the button directly: the error names "state" and carries the value.
    try {
        Button(2).Init(menu(), 2, static_cast<LevelCompletion>(7));
        ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& error) {
        EXPECT_NE(std::string(error.what()).find("state"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find('7'), std::string::npos) << error.what();
    }

    // Through the map: logged once, the buttons after it keep their set-up, the marker's shrink
    // and the demonstration are not started, and the game goes on.
    OpenAndComeHome(0);
    game.Run(1.2f);
    auto& levels = PrefsController::Instance().levels();
    levels[0].setValue(LevelCompletion::COMPLETED);
    levels[1].setValue(static_cast<LevelCompletion>(1));
    levels[2].setValue(LevelCompletion::CURRENT);
    ASSERT_TRUE(game.OpenFromMap(mouse, 0));
    test::LogCapture log;
    navigator().GoToMenu();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, engine::LogLevel::ERROR);
    EXPECT_NE(log.lines[0].message.find("state"), std::string::npos) << log.lines[0].message;
    EXPECT_NE(log.lines[0].message.find("level 2"), std::string::npos) << log.lines[0].message;
    EXPECT_NE(log.lines[0].message.find("not 1"), std::string::npos) << log.lines[0].message;
    EXPECT_TRUE(MenuShown());
    EXPECT_FALSE(Button(2).button()->interactable()) << "left as it was";
    EXPECT_FALSE(menu().markerScaling());
    EXPECT_FALSE(menu().tutorial()->running());
    game.Run(1.0f);
    EXPECT_TRUE(game.OpenFromMap(mouse, 0)) << "the game goes on";
}

TEST_F(MapTest, AnIdleMapDrawsNothingBetweenItsButtonsMoves) {
    Start();
    SetProgress(20);  // every button dances now and then; the hand's run is over after 7 s
    headless::HeadlessRenderer renderer({1920, 1080}, test::AssetDirectory() / "pictures");
    game.Run(8.0f);
    // Wait for a stretch in which no button moves.
    const auto quiet = [&] {
        float next = 1e9f;
        for (int i = 0; i < menu().buttonCount(); ++i) {
            next = std::min(next, Button(i).animator()->nextChangeIn());
        }
        return next;
    };
    for (int i = 0; i < 600 && quiet() < 1.0f; ++i) {
        game.Step();
        game.game().engine().Render(renderer);
    }
    ASSERT_GE(quiet(), 1.0f);
    game.Step();
    game.game().engine().Render(renderer);
    int drawn = 0;
    for (int i = 0; i < 50; ++i) {
        game.Step();
        drawn += game.game().engine().Render(renderer) ? 1 : 0;
    }
    EXPECT_EQ(drawn, 0);
}

TEST_F(MapTest, TheUiViewListsTheMapsLevelsBarButtonsAndMarker) {
    Start();
    SetProgress(2);
    Tap(2);
    const nlohmann::json view = nlohmann::json::parse(UiDump::Describe(game.game()));
    EXPECT_EQ(view["screen"], "map");
    std::vector<std::string> levels;
    bool settings = false, collection = false, marker = false;
    for (const auto& element : view["elements"]) {
        if (element["kind"] == "level") {
            levels.push_back(element["name"].get<std::string>() + ":" +
                             element["state"].get<std::string>());
            EXPECT_GT(element["rect"][2].get<float>(), 50);
        }
        settings |= element["kind"] == "button" && element["name"] == "Settings";
        collection |= element["kind"] == "button" && element["name"] == "Collection";
        marker |= element["kind"] == "marker" && element["state"] == "scaling";
    }
    ASSERT_EQ(levels.size(), 20u);
    EXPECT_EQ(levels[0], "Level01:completed");
    EXPECT_EQ(levels[2], "Level03:current");
    EXPECT_EQ(levels[3], "Level04:closed");
    EXPECT_TRUE(settings);
    EXPECT_TRUE(collection);
    EXPECT_TRUE(marker);
}

}  // namespace
