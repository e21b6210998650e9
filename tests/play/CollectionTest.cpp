// The collection screen over the map, headless on the phone screen, opened through the
// navigator and driven with a scripted mouse and finger: closed cells on a fresh store, a
// picture gained on the first level revealed once and then shown open, gained pictures far
// down revealed by the scroll step that brings them in, cells too tall to be seen whole,
// closing before the first pass, scrolling back to the top, and drags that scroll but never tap.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/LaunchOptions.h"
#include "app/ScreenGeometry.h"
#include "app/UiDump.h"
#include "collection/CollectionController.h"
#include "engine/store/KeyValueStore.h"
#include "persistence/PrefsController.h"
#include "play/OpenBoard.h"
#include "support/TempDir.h"

namespace {

constexpr const char* ClosePath = "Canvas/Collection/Area/Close";
constexpr const char* ViewportPath = "Canvas/Collection/Area/Sheet/Viewport";

class CollectionTest : public ::testing::Test {
protected:
    // A game over `data`, after `prepare` stored what it wanted there.
    void Start(const std::function<void(engine::KeyValueStore&)>& prepare = {}) {
        if (prepare) {
            engine::KeyValueStore store(data.path());
            prepare(store);
            ASSERT_TRUE(store.Flush());
        }
        game = std::make_unique<test::HeadlessGame>(data.path(), test::ShippedContent());
        game->game().engine().setScreen(*LaunchOptions::DeviceScreen("phone"));
        game->StartMainScene();
    }

    CollectionController& collection() { return game->Get<CollectionController>(); }
    CollectionItem& Cell(const std::string& picture) {
        CollectionItem* item = collection().Item(picture);
        EXPECT_NE(item, nullptr) << picture;
        return *item;
    }
    test::ScriptedPointer Pointer(int id = engine::PointerInput::MouseId) {
        test::HeadlessGame& running = *game;
        return test::ScriptedPointer(
            running.game().engine(), [&running](float dt) { running.Step(dt); }, id);
    }
    CollectionItemState Stored(const std::string& picture) {
        return PrefsController::Instance().Collection().at(picture).value();
    }
    int Saved(const std::string& key) {
        const nlohmann::json prefs = test::SavedPrefs(*game);
        return prefs.is_null() ? -1 : prefs["int"].value(key, -1);
    }
    // Whether the whole height of the cell is within 20 units of the viewport's edges now.
    bool WithinView(const std::string& picture) {
        const engine::SceneObject& viewport = *game->world().Find(ViewportPath);
        const engine::Rect v = viewport.rect().rect();
        const engine::Vec3 offset = viewport.Find("Grid")->rect().localPosition();
        const engine::Rect r = Cell(picture).rect();
        return r.yMin() + offset.y > v.yMin() - 20 && r.yMax() + offset.y < v.yMax() + 20;
    }
    float ScrollPosition() { return collection().scrollView()->normalizedPosition().y; }
    const std::string& LastPicture() { return test::ShippedContent().pictures.back(); }

    test::TempDir data;
    std::unique_ptr<test::HeadlessGame> game;
};

TEST_F(CollectionTest, AFreshStoreShowsEveryPictureClosedAndScrollingStoresNothing) {
    Start();
    game->navigator().ShowCollection();
    game->Run(1.0f);
    ASSERT_EQ(collection().collectionItems().size(), test::ShippedContent().pictures.size());
    for (const auto& [name, cell] : collection().collectionItems()) {
        EXPECT_FALSE(cell->opened()) << name;
        EXPECT_EQ(cell->animator()->stateName(), "Closed") << name;
    }
    // The automation view lists every cell by its picture, with its state and rectangle.
    const nlohmann::json view = nlohmann::json::parse(UiDump::Describe(game->game()));
    EXPECT_EQ(view["screen"], "collection");
    int cells = 0;
    for (const auto& entry : view["elements"]) {
        if (entry["kind"] == "cell") {
            ++cells;
            EXPECT_EQ(entry["state"], "closed") << entry;
            EXPECT_EQ(entry["rect"].size(), 4u);
        }
    }
    EXPECT_EQ(cells, static_cast<int>(test::ShippedContent().pictures.size()));
    auto mouse = Pointer();
    for (int i = 0; i < 60; ++i) {
        mouse.Wheel(ViewportPath, -3);
    }
    game->Run(0.5f);
    EXPECT_LT(ScrollPosition(), 0.01f);
    game->navigator().HideCollection();
    for (const std::string& picture : test::ShippedContent().pictures) {
        EXPECT_EQ(Saved(picture), -1) << picture;
    }
}

TEST_F(CollectionTest, APictureGainedInTheFirstLevelIsRevealedOnceAndThenShownOpenAtOnce) {
    Start();
    auto mouse = Pointer();
    mouse.Click(std::string_view(test::HeadlessGame::MapButton(0)));
    game->Run(1.2f);
    test::OpenBoard board(*game);
    auto finger = board.Finger();
    board.Place(finger, "cow");
    game->Run(0.5f);
    game->navigator().GoToMenu();
    ASSERT_EQ(Stored("cow"), CollectionItemState::OPENED);

    const int chimes = game->audio().PlayCount("sounds/reveal.wav");
    game->navigator().ShowCollection();
    game->Run(0.45f);
    EXPECT_FALSE(Cell("cow").opened());
    EXPECT_EQ(Stored("cow"), CollectionItemState::OPENED);
    game->Run(0.1f);
    EXPECT_TRUE(Cell("cow").opened());
    EXPECT_EQ(Cell("cow").animator()->stateName(), "Reveal");
    EXPECT_EQ(Stored("cow"), CollectionItemState::SHOWED);
    EXPECT_EQ(Saved("cow"), 2) << "the reveal is flushed at once";
    EXPECT_EQ(game->audio().PlayCount("sounds/reveal.wav"), chimes + 1) << "one twinkle a pass";
    EXPECT_FALSE(Cell("pig").opened());
    game->Run(1.5f);

    mouse.Click(ClosePath);
    game->game().store().SetInt("probe", 1);
    game->navigator().ShowCollection();
    game->Step();
    EXPECT_TRUE(Cell("cow").opened());
    game->Run(1.0f);
    EXPECT_EQ(Saved("probe"), -1) << "a second showing flushes nothing";

    // A later run shows it open from its first frame, without the reveal.
    game.reset();
    Start();
    game->navigator().ShowCollection();
    game->Step();
    EXPECT_TRUE(Cell("cow").opened());
    EXPECT_EQ(Cell("cow").animator()->stateName(), "Open");
}

TEST_F(CollectionTest, AGainedPictureFarDownIsRevealedByTheScrollStepThatBringsItIn) {
    Start([&](engine::KeyValueStore& store) { store.SetInt(LastPicture(), 1); });
    game->navigator().ShowCollection();
    game->Run(1.0f);
    ASSERT_FALSE(WithinView(LastPicture()));
    EXPECT_FALSE(Cell(LastPicture()).opened());

    auto mouse = Pointer();
    bool revealed = false;
    for (int step = 0; step < 200 && !revealed; ++step) {
        const bool before = WithinView(LastPicture());
        mouse.Wheel(ViewportPath, -0.25f);
        revealed = Cell(LastPicture()).opened();
        if (revealed) {
            EXPECT_FALSE(before);
            EXPECT_TRUE(WithinView(LastPicture()));
        } else {
            EXPECT_FALSE(WithinView(LastPicture()));
        }
    }
    EXPECT_TRUE(revealed);
    EXPECT_EQ(Saved(LastPicture()), 2);
}

TEST_F(CollectionTest, ACellTallerThanTheViewportAndBothMarginsIsNeverRevealed) {
    Start([](engine::KeyValueStore& store) { store.SetInt("cow", 1); });
    engine::SceneObject& viewport = *game->world().Find(ViewportPath);
    auto* grid = viewport.Find("Grid")->GetComponent<engine::GridLayout>();
    game->navigator().ShowCollection();
    game->Step();
    const float height = viewport.rect().rect().height;
    grid->setCellSize({112, height + 41});
    game->Run(1.0f);
    auto mouse = Pointer();
    for (int i = 0; i < 120; ++i) {
        mouse.Wheel(ViewportPath, -0.5f);
    }
    game->Run(0.5f);
    EXPECT_FALSE(Cell("cow").opened());
    EXPECT_EQ(Stored("cow"), CollectionItemState::OPENED);
}

TEST_F(CollectionTest, ClosingWithinHalfASecondRevealsNothingUntilTheNextShowing) {
    Start([](engine::KeyValueStore& store) { store.SetInt("cow", 1); });
    auto mouse = Pointer();
    game->navigator().ShowCollection();
    game->Run(0.3f);
    mouse.Click(ClosePath);
    game->Run(1.0f);
    EXPECT_FALSE(Cell("cow").opened());
    EXPECT_EQ(Saved("cow"), 1);

    game->navigator().ShowCollection();
    game->Run(0.6f);
    EXPECT_TRUE(Cell("cow").opened());
    EXPECT_EQ(Saved("cow"), 2);
}

TEST_F(CollectionTest, AFingerDragScrollsWithInertiaNeverTapsAndClosingScrollsBackToTheTop) {
    Start();
    game->navigator().ShowCollection();
    game->Run(1.0f);
    ASSERT_FLOAT_EQ(ScrollPosition(), 1.0f);
    const engine::Rect view = ScreenGeometry::WindowRect(*game->world().Find(ViewportPath),
                                                         game->game().engine().screen().height);
    auto finger = Pointer(engine::PointerInput::FirstFingerId);
    // Up over a cell, fast, and let go.
    const engine::Vec2 from{view.x + view.width * 0.3f, view.y + view.height * 0.8f};
    finger.Drag(from, engine::Vec2{from.x, view.y + view.height * 0.3f}, 0.15f);
    const float released = ScrollPosition();
    EXPECT_LT(released, 1.0f);
    game->Run(0.5f);
    EXPECT_LT(ScrollPosition(), released) << "the list glides on after the finger lets go";
    EXPECT_TRUE(collection().isActiveAndEnabled()) << "a drag never taps";

    // A touch that does not move stops the glide and changes nothing else.
    finger.Click(from);
    EXPECT_TRUE(collection().isActiveAndEnabled());

    auto mouse = Pointer();
    mouse.Click(ClosePath);
    EXPECT_FALSE(collection().isActiveAndEnabled());
    EXPECT_FLOAT_EQ(ScrollPosition(), 1.0f);
    game->navigator().ShowCollection();
    game->Step();
    EXPECT_FLOAT_EQ(ScrollPosition(), 1.0f);
}

}  // namespace
