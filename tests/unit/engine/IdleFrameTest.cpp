#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Camera.h"
#include "engine/ui/PointerHandlers.h"
#include "support/CanvasScene.h"
#include "support/ScriptedPointer.h"
#include "support/TestEngine.h"

using engine::Activity;
using engine::Rect;
using engine::Routine;
using engine::SceneObject;
using engine::Vec2;

namespace {

constexpr float Frame = 1.0f / 60.0f;

// Counts the frames handed over and keeps the last one, as a window would present it.
class CountingRenderer : public engine::Renderer {
public:
    glm::ivec2 outputSize() const override { return {400, 300}; }
    // A picture has its texture once its preparation was adopted.
    engine::TextureInfo Picture(const engine::Sprite&, glm::ivec2) override {
        if (replaceWhileBuilding) {
            replaceWhileBuilding = false;
            Replace();
        }
        return adopted > 0 ? engine::TextureInfo{{7, generation}, {64, 64}} : engine::TextureInfo{};
    }
    // The picture rasterised anew under its handle.
    void Replace() {
        ++generation;
        ++replaced;
    }
    std::uint64_t replacedTextures() const override { return replaced; }
    engine::TextureInfo Text(std::string_view, float, bool) override { return {}; }
    void Draw(const engine::DrawList& list) override {
        ++draws;
        last = list;
    }
    // Preparations are finished by the test, as a worker thread would finish them.
    void Prepare(const engine::Sprite&, glm::ivec2) override { ++pending; }
    std::uint64_t AdoptPrepared() override {
        adopted += finished;
        pending -= static_cast<int>(finished);
        finished = 0;
        return adopted;
    }
    bool preparing() const override { return pending > 0; }

    int draws = 0;
    engine::DrawList last;
    int pending = 0;
    std::uint64_t finished = 0;
    std::uint64_t adopted = 0;
    std::uint32_t generation = 0;
    std::uint64_t replaced = 0;
    bool replaceWhileBuilding = false;
};

// Once pressed, lifts its object 20 units to the right and slides it on by one unit per frame
// for half a second, as a tapped picture's tween would.
class SlideOnPress : public engine::Component, public engine::IPointerDownHandler {
public:
    void OnPointerDown(engine::PointerEventData&) override { StartRoutine(Slide(rect())); }

private:
    static Routine Slide(engine::ElementRect& rect) {
        const Vec2 start = rect.anchoredPosition();
        const double began = rect.object().world().time().time();
        for (;;) {
            const double t = rect.object().world().time().time() - began;
            rect.setAnchoredPosition({start.x + 20.0f + static_cast<float>(t) * 60.0f, start.y});
            if (t >= 0.5) {
                co_return;
            }
            co_await engine::NextFrame{};
        }
    }
};

Routine MoveAfter(engine::ElementRect& rect, float seconds, Vec2 to) {
    co_await engine::WaitSeconds{seconds};
    rect.setAnchoredPosition(to);
}

// Moves its object one unit to the right every frame for `frames` frames, as a looping look
// does.
Routine Wander(engine::ElementRect& rect, int frames) {
    const Vec2 start = rect.anchoredPosition();
    for (int i = 1; i <= frames; ++i) {
        rect.setAnchoredPosition({start.x + static_cast<float>(i), start.y});
        co_await engine::NextFrame{};
    }
}

class IdleFrameTest : public ::testing::Test {
protected:
    IdleFrameTest() {
        fixture.world().CreateObject("Camera").AddComponent<engine::Camera>();
        Settle();
    }

    engine::Engine& engine() { return fixture.engine(); }
    double now() { return fixture.world().time().time(); }
    bool WantsFrameNow() { return engine().NextFrameTime() <= now(); }
    // One frame as the window runs it: step, then draw if anything changed.
    bool Frame(float deltaTime = ::Frame) {
        fixture.Step(deltaTime);
        return engine().Render(renderer);
    }
    // Frames until nothing wants the next one, as the window does before it sleeps.
    void Settle() {
        for (int i = 0; i < 10 && WantsFrameNow(); ++i) {
            Frame();
        }
        ASSERT_FALSE(WantsFrameNow()) << "the screen never settles";
    }
    // The left edge of the first quad drawn, in window pixels.
    float DrawnLeft() { return renderer.last.vertices.at(0).position.x; }

    // One canvas unit is one pixel of the screen.
    struct Fixture : test::TestEngine {
        Fixture() { engine().setScreen({400, 300, Rect{0, 0, 400, 300}}); }
    } fixture;
    test::CanvasScene canvas{fixture};
    SceneObject& box = canvas.Box("Box", Rect{100, 100, 50, 50}, {1, 0, 0, 1});
    CountingRenderer renderer;
};

TEST_F(IdleFrameTest, ASettledScreenNeitherRebuildsItsDrawListNorDraws) {
    EXPECT_EQ(engine().NextFrameTime(), Activity::Never);
    const auto before = engine().counts();
    const int draws = renderer.draws;
    for (int i = 0; i < 120; ++i) {
        EXPECT_FALSE(Frame());
    }
    EXPECT_EQ(engine().counts().built, before.built);
    EXPECT_EQ(engine().counts().drawn, before.drawn);
    EXPECT_EQ(renderer.draws, draws);
    EXPECT_EQ(engine().counts().stepped, before.stepped + 120);
}

TEST_F(IdleFrameTest, AChangeThatLeavesTheFrameAsItLookedIsBuiltButNotDrawn) {
    engine::ElementRect& rect = box.rect();
    const Vec2 at = rect.anchoredPosition();
    rect.setAnchoredPosition(at + Vec2{10, 0});
    rect.setAnchoredPosition(at);
    const auto before = engine().counts();
    const int draws = renderer.draws;
    EXPECT_FALSE(Frame());
    EXPECT_EQ(engine().counts().built, before.built + 1);
    EXPECT_EQ(engine().counts().drawn, before.drawn);
    EXPECT_EQ(renderer.draws, draws);
    // And the next real change is drawn, against the frame the window still shows.
    rect.setAnchoredPosition(at + Vec2{10, 0});
    EXPECT_TRUE(Frame());
    EXPECT_EQ(DrawnLeft(), 110.0f);
}

TEST_F(IdleFrameTest, WhateverChangesTheScreenAsksForAFrameAndIsDrawnInIt) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    engine::Image& image = *box.GetComponent<engine::Image>();
    SceneObject& other = canvas.Box("Other", Rect{120, 100, 50, 50}, {0, 0, 1, 1});
    Settle();
    const Case cases[] = {
        {"a colour",
         [&] {
             image.setColor({0, 1, 0, 1});
         }},
        {"a position",
         [&] {
             box.rect().setAnchoredPosition({3, 4});
         }},
        {"a scale",
         [&] {
             box.rect().setLocalScale({2, 2, 1});
         }},
        {"a rotation",
         [&] {
             box.rect().setLocalEulerAngles({0, 0, 30});
         }},
        {"a size",
         [&] {
             box.rect().setSizeDelta({80, 20});
         }},
        {"an object hidden", [&] { other.SetActive(false); }},
        {"an object shown", [&] { other.SetActive(true); }},
        {"a component disabled", [&] { image.setEnabled(false); }},
        {"a component enabled", [&] { image.setEnabled(true); }},
        {"the drawing order", [&] { box.SetAsLastSibling(); }},
        {"the background",
         [&] {
             fixture.world().Find("Camera")->GetComponent<engine::Camera>()->setBackgroundColor(
                 {1, 1, 0, 1});
         }},
        {"the screen",
         [&] {
             engine().setScreen({300, 400, Rect{0, 0, 300, 400}});
         }},
        {"an object destroyed", [&] { fixture.world().Destroy(other); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int draws = renderer.draws;
        c.change();
        EXPECT_TRUE(WantsFrameNow());
        EXPECT_TRUE(Frame());
        EXPECT_EQ(renderer.draws, draws + 1);
        Settle();
    }
}

TEST_F(IdleFrameTest, ATapsTweenShowsItsStartValueInTheNextDrawnFrame) {
    box.AddComponent<SlideOnPress>();
    Settle();
    const float left = DrawnLeft();
    test::ScriptedPointer mouse(fixture);
    mouse.PushDown(box);
    EXPECT_TRUE(WantsFrameNow()) << "input waiting is answered at once";

    // The press comes after a long sleep: the frame is given the whole time slept, and the
    // tween starts from its first value all the same.
    EXPECT_TRUE(Frame(30.0f));
    EXPECT_FLOAT_EQ(DrawnLeft(), left + 20.0f);
    EXPECT_TRUE(WantsFrameNow()) << "the tween moves on without input";
    EXPECT_TRUE(Frame());
    EXPECT_NEAR(DrawnLeft(), left + 21.0f, 0.01f);
    mouse.PushUp();
    for (int i = 0; i < 40; ++i) {
        Frame();
    }
    EXPECT_NEAR(DrawnLeft(), left + 50.0f, 0.01f);
    Settle();
}

TEST_F(IdleFrameTest, ALookUnderAnOpaquePanelIsDrawnOnlyOnceThePanelGoes) {
    struct Case {
        const char* what;
        float panelAlpha;
        bool drawnUnder;
    };
    const Case cases[] = {
        {"an opaque panel", 1.0f, false},
        {"a translucent panel", 0.5f, true},
    };
    auto& owner = box.AddComponent<engine::Component>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& panel = canvas.Box("Panel", Rect{20, 20, 360, 260}, {1, 1, 1, c.panelAlpha});
        Settle();
        const float left = DrawnLeft();
        const int draws = renderer.draws;
        owner.StartRoutine(Wander(box.rect(), 20));
        for (int i = 0; i < 10; ++i) {
            EXPECT_TRUE(WantsFrameNow()) << "the look goes on";
            EXPECT_EQ(Frame(), c.drawnUnder);
        }
        EXPECT_EQ(renderer.draws, draws + (c.drawnUnder ? 10 : 0));
        // The frame the panel goes in shows the box where the look has taken it: a unit for
        // the routine's start and one for each of the 11 frames since.
        panel.SetActive(false);
        EXPECT_TRUE(Frame());
        EXPECT_FLOAT_EQ(DrawnLeft(), left + 12.0f);
        for (int i = 0; i < 30 && WantsFrameNow(); ++i) {
            Frame();
        }
        fixture.world().Destroy(panel);
        Settle();
    }
}

TEST_F(IdleFrameTest, ATimedWaitEndsOnTimeAfterABlockingWait) {
    auto& owner = box.AddComponent<engine::Component>();
    owner.StartRoutine(MoveAfter(box.rect(), 5.0f, {40, 0}));
    const double started = now();
    Settle();
    EXPECT_DOUBLE_EQ(engine().NextFrameTime(), started + 5.0);

    // A window sleeps until then and hands the frame the time it slept (rounded up a little).
    EXPECT_FLOAT_EQ(DrawnLeft(), 100.0f);
    EXPECT_TRUE(Frame(static_cast<float>(engine().NextFrameTime() - now()) + 0.001f));
    EXPECT_FLOAT_EQ(DrawnLeft(), 15.0f) << "moved to its new centre at 40";
    Settle();
    EXPECT_EQ(engine().NextFrameTime(), Activity::Never);
}

TEST_F(IdleFrameTest, AnEarlierFrameDoesNotLoseATimedWait) {
    auto& owner = box.AddComponent<engine::Component>();
    owner.StartRoutine(MoveAfter(box.rect(), 2.0f, {40, 0}));
    const double started = now();
    Settle();
    // Input wakes the loop before the wait is over; the wait is still due when it was.
    Frame(0.5f);
    EXPECT_DOUBLE_EQ(engine().NextFrameTime(), started + 2.0);
}

}  // namespace

// A picture prepared off the main thread changes what is drawn without any change in the
// scene: while it is being prepared the loop does not sleep and its image draws nothing (never
// a flat box in its tint, the dark square of a silhouette), and the frame after it is ready is
// drawn whole, with the picture.
TEST_F(IdleFrameTest, APictureFinishingItsPreparationIsDrawnInTheNextFrame) {
    const auto drawsWithTexture = [this](std::uint32_t id) {
        for (const engine::DrawBatch& batch : renderer.last.batches) {
            if (batch.texture.id == id && batch.indexCount > 0) {
                return true;
            }
        }
        return false;
    };
    engine().PreparePicture(engine::Sprite{"cow"}, {64, 64});
    box.GetComponent<engine::Image>()->setSprite(engine::Sprite{"cow"});
    EXPECT_TRUE(WantsFrameNow()) << "a picture asked to be prepared is handed over in a frame";
    Frame();
    EXPECT_FALSE(drawsWithTexture(0)) << "the waiting picture is drawn as a flat box";
    const int draws = renderer.draws;
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(Frame()) << "nothing changed while the picture is on its worker";
        EXPECT_TRUE(WantsFrameNow()) << "the loop sleeps while a preparation is pending";
    }
    EXPECT_EQ(renderer.pending, 1);
    renderer.finished = 1;
    EXPECT_TRUE(Frame()) << "the frame after the picture is ready is not drawn";
    EXPECT_EQ(renderer.draws, draws + 1);
    EXPECT_TRUE(drawsWithTexture(7)) << "the picture is not drawn once ready";
    EXPECT_FALSE(drawsWithTexture(0));
    Settle();
    EXPECT_EQ(engine().NextFrameTime(), Activity::Never);
    EXPECT_FALSE(Frame());
}

TEST_F(IdleFrameTest, APictureRasterisedAnewIsDrawnOnceAndTheScreenSleepsAgain) {
    engine().PreparePicture(engine::Sprite{"cow"}, {64, 64});
    box.GetComponent<engine::Image>()->setSprite(engine::Sprite{"cow"});
    renderer.finished = 1;
    Settle();
    struct Case {
        const char* what;
        bool whileBuilding;
    };
    const Case cases[] = {
        {"between frames (a bigger raster prepared on a worker)", false},
        {"while the frame is built (its exact raster once its size settled)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(WantsFrameNow());
        const int draws = renderer.draws;
        if (c.whileBuilding) {
            renderer.replaceWhileBuilding = true;
            box.rect().setAnchoredPosition({7, 3});
        } else {
            renderer.Replace();
        }
        // The frame the replacement came in (the window runs them while pictures are being
        // prepared), then frames for as long as the loop would not sleep.
        Frame();
        for (int i = 0; i < 10 && (WantsFrameNow() || engine().changedSinceBuilt()); ++i) {
            Frame();
        }
        EXPECT_EQ(renderer.last.batches.at(0).texture.generation, renderer.generation)
            << "the new raster is not drawn";
        EXPECT_LE(renderer.draws, draws + 2);
        const auto settled = engine().counts();
        for (int i = 0; i < 30; ++i) {
            EXPECT_FALSE(Frame());
        }
        EXPECT_EQ(engine().counts().built, settled.built) << "idle frames build again";
    }
}
