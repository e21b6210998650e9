// Every level of the game played headless on each device shape, level after level through the
// overlay's next button (and the map's walk where the game takes it): every slot and silhouette
// lies on the board and inside the device's safe area, every dealt picture can be grabbed where
// it lies, every picture lands on its own silhouette, and every level completes and is saved.
// Frames are a tenth of a second: no flight, fade or wait of the game is shorter than that.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/LaunchOptions.h"
#include "app/SceneController.h"
#include "game/BoardFitter.h"
#include "game/GameFinishController.h"
#include "persistence/PrefsController.h"
#include "play/OpenBoard.h"
#include "scenes/LevelData.h"

namespace {

constexpr float Frame = 0.1f;
constexpr float PixelTolerance = 0.5f;

struct Device {
    const char* name;
    // The layout the board must choose on this device's screen.
    const char* layout;
    // The screen, when it is not one of the command line's devices of that name.
    std::optional<engine::Screen> screen;
};

engine::Screen Whole(int width, int height) {
    return {width, height, {0, 0, static_cast<float>(width), static_cast<float>(height)}};
}

void PrintTo(const Device& device, std::ostream* out) {
    *out << device.name;
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.xMin() >= outer.xMin() - PixelTolerance &&
           inner.yMin() >= outer.yMin() - PixelTolerance &&
           inner.xMax() <= outer.xMax() + PixelTolerance &&
           inner.yMax() <= outer.yMax() + PixelTolerance;
}

// Appended rather than `"(" + std::to_string(...)`, which GCC 12 flags with a false
// -Wrestrict in optimised builds.
std::string Describe(const engine::Rect& r) {
    std::string text = "(";
    text += std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
            " x " + std::to_string(r.height) + ")";
    return text;
}

class AllLevelsTest : public ::testing::TestWithParam<Device> {
protected:
    AllLevelsTest() {
        screen =
            GetParam().screen ? *GetParam().screen : *LaunchOptions::DeviceScreen(GetParam().name);
        game.game().engine().setScreen(screen);
        game.StartMainScene();
        finger.setFrameTime(Frame);
        mouse.setFrameTime(Frame);
    }

    // The device's safe area in window pixels, y downwards.
    engine::Rect SafeArea() const {
        const engine::Rect& area = screen.safeArea;
        return {area.x, static_cast<float>(screen.height) - area.yMax(), area.width, area.height};
    }

    // Steps until `done` holds; false after `limit` seconds of game time.
    bool StepUntil(const std::function<bool()>& done, float limit = 10) {
        for (float waited = 0; !done(); waited += Frame) {
            if (waited > limit) {
                return false;
            }
            game.Step(Frame);
        }
        return true;
    }

    // Where every slot and silhouette of the open board lies.
    void CheckPlacesAreReachable(const std::string& level) {
        const engine::Rect boardRect = board.WindowRect(board.controller().object());
        const engine::Rect safeArea = SafeArea();
        const engine::Rect returnButton =
            board.WindowRect(*game.world().Find("Canvas/" + level + "/Return"));
        std::vector<const engine::SceneObject*> places;
        for (const auto& slot : board.layout().sources()) {
            places.push_back(&slot->object());
        }
        for (const auto& silhouette : board.layout().destinations()) {
            places.push_back(&silhouette->object());
        }
        for (const engine::SceneObject* place : places) {
            const engine::Rect rect = board.WindowRect(*place);
            const std::string where = level + "/" + place->name() + " at " + Describe(rect);
            EXPECT_TRUE(Inside(rect, boardRect))
                << where << " leaves the board " << Describe(boardRect);
            EXPECT_TRUE(Inside(rect, safeArea))
                << where << " leaves the safe area " << Describe(safeArea);
            EXPECT_FALSE(rect.Overlaps(returnButton)) << where << " lies under the return button";
        }
        // The tray is wider than its slots: its rim keeps the board's margin from the edge of the
        // safe area, which leaves its shadow room, so that nothing of it is cut off.
        if (const engine::Graphic* tray = board.layout().tray()) {
            const engine::Rect rect = board.WindowRect(tray->object());
            const float margin =
                BoardFitter::Margin * safeArea.height / LevelLayout::BoardHeight - PixelTolerance;
            const engine::Rect room{safeArea.x + margin, safeArea.y + margin,
                                    safeArea.width - 2 * margin, safeArea.height - 2 * margin};
            EXPECT_TRUE(Inside(rect, room))
                << level << "'s tray at " << Describe(rect) << " comes within the margin of the "
                << "safe area " << Describe(safeArea);
        }
    }

    // The picture can be grabbed at its centre: nothing above it takes the press.
    void CheckGrabbable(const GameImage& picture, const std::string& level) {
        const engine::Vec2 window = board.WindowCenter(picture.object());
        const engine::Vec2 screenPoint{window.x, static_cast<float>(screen.height) - window.y};
        engine::SceneObject* hit =
            game.game().engine().eventSystem().Raycast(game.world(), screenPoint);
        EXPECT_EQ(hit != nullptr ? hit->GetComponentInParent<GameImage>() : nullptr, &picture)
            << level << ": a press on " << picture.sprite().name << " lands on "
            << (hit != nullptr ? hit->name() : std::string("nothing"));
    }

    // Places every picture of the open level in dealing order; false when one was refused or
    // never came.
    bool PlayLevel(const std::string& level) {
        for (const engine::Sprite& picture : board.layout().sprites()) {
            const bool dealt = StepUntil([&] {
                GameImage* image = board.Picture(picture.name);
                return image != nullptr && image->isActiveAndEnabled() && image->interactable();
            });
            if (!dealt) {
                ADD_FAILURE() << level << ": " << picture.name << " was never dealt";
                return false;
            }
            CheckGrabbable(*board.Picture(picture.name), level);
            const int accepted = game.audio().PlayCount("sounds/accept.wav");
            board.Place(finger, picture.name);
            if (!StepUntil([&] { return game.audio().PlayCount("sounds/accept.wav") > accepted; },
                           1)) {
                ADD_FAILURE() << level << ": " << picture.name << " was refused on its silhouette";
                return false;
            }
        }
        return true;
    }

    engine::Screen screen;
    test::HeadlessGame game;
    test::OpenBoard board{game};
    test::ScriptedPointer mouse = board.Finger(engine::PointerInput::MouseId);
    test::ScriptedPointer finger = board.Finger();
};

TEST_P(AllLevelsTest, EveryLevelCanBePlayedToTheEndOneAfterTheOther) {
    const auto& levels = test::ShippedContent().levels;
    SceneController& navigator = game.navigator();
    GameFinishController& overlay = game.Get<GameFinishController>();
    mouse.Click(std::string_view(test::HeadlessGame::MapButton(0)));

    for (int index = 0; index < static_cast<int>(levels.size()); ++index) {
        const std::string& level = levels[index].name;
        ASSERT_TRUE(StepUntil([&] {
            return navigator.currentLevel() == index &&
                   navigator.level(index)->object().activeInHierarchy();
        })) << level
            << " did not open";
        EXPECT_EQ(board.layout().object().name(), GetParam().layout) << level;
        CheckPlacesAreReachable(level);

        ASSERT_TRUE(PlayLevel(level));
        ASSERT_TRUE(overlay.object().activeSelf()) << level << " did not complete";
        EXPECT_EQ(PrefsController::Instance().levels()[index].value(), LevelCompletion::COMPLETED)
            << level;
        ASSERT_TRUE(StepUntil([&] { return overlay.menuNode()->activeSelf(); })) << level;
        for (const char* button : {"Home", "Replay", "Next"}) {
            const engine::Rect rect = board.WindowRect(
                *game.world().Find(std::string("Canvas/LevelFinished/Menu/") + button));
            EXPECT_TRUE(Inside(rect, SafeArea()))
                << level << ": the overlay's " << button << " button at " << Describe(rect)
                << " leaves the safe area " << Describe(SafeArea());
        }
        mouse.Click("Canvas/LevelFinished/Menu/Next");
    }

    EXPECT_EQ(navigator.currentLevel(), -1) << "after the last level the map shows";
    EXPECT_EQ(game.audio().PlayCount("sounds/wrong.wav"), 0);
    const nlohmann::json saved = test::SavedPrefs(game);
    for (const LevelData& level : levels) {
        EXPECT_EQ(saved["int"].value(level.name, -1), static_cast<int>(LevelCompletion::COMPLETED))
            << level.name;
        for (const std::string& picture : level.pictures) {
            EXPECT_EQ(saved["int"].value(picture, -1),
                      static_cast<int>(CollectionItemState::OPENED))
                << picture;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, AllLevelsTest,
                         ::testing::Values(Device{"phone", "Phone", {}},
                                           Device{"tablet", "Tablet", {}},
                                           Device{"wide", "Wide", {}}),
                         [](const ::testing::TestParamInfo<Device>& param) {
                             return std::string(param.param.name);
                         });

// The ends of every layout's range of screen shapes, a laptop between the devices, and shapes
// narrower than any range, where the board scales its layout down to fit.
INSTANTIATE_TEST_SUITE_P(Shapes, AllLevelsTest,
                         ::testing::Values(Device{"laptop16x10", "Phone", Whole(1280, 800)},
                                           Device{"phoneWidest", "Phone", Whole(1899, 1000)},
                                           Device{"wideNarrowest", "Wide", Whole(1900, 1000)},
                                           Device{"wideWidest", "Wide", Whole(2400, 1000)},
                                           Device{"wideWindow", "Wide", Whole(1600, 740)},
                                           Device{"superWide", "Wide", Whole(3840, 1080)},
                                           Device{"tabletWidest", "Tablet", Whole(1599, 1000)},
                                           Device{"monitor5x4", "Tablet", Whole(1280, 1024)},
                                           Device{"smallWindow", "Tablet", Whole(640, 480)},
                                           Device{"square", "Tablet", Whole(900, 900)},
                                           Device{"portraitPhone", "Tablet", Whole(1080, 1920)},
                                           Device{"portraitNotched", "Tablet",
                                                  engine::Screen{1125, 2436, {0, 102, 1125, 2202}}},
                                           Device{"portraitSliver", "Tablet", Whole(360, 1000)}),
                         [](const ::testing::TestParamInfo<Device>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
