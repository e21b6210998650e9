// The order inside one engine frame, as a tap sees it: game time advances first, then the
// frame's input is delivered, then routines step, then the frame is drawn. So what a tap starts
// takes its first step in the tap's frame, at that frame's time, and is drawn at its start.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/ui/PointerHandlers.h"
#include "support/CanvasScene.h"
#include "support/ScriptedPointer.h"
#include "support/TestEngine.h"
#include "utility/Coroutines.h"

namespace {

// On a click, starts a tween that writes every phase it is given, and notes the frame and the
// game time the click saw.
class TweenOnClick : public engine::Component, public engine::IPointerClickHandler {
public:
    void OnPointerClick(engine::PointerEventData&) override {
        clickFrame = world().time().frame();
        clickTime = world().time().time();
        StartRoutine(
            Utility::Coroutines::Update([this](float phase) { phases.push_back(phase); }, 0.5f));
    }

    std::vector<float> phases;
    std::uint64_t clickFrame = 0;
    double clickTime = -1;
};

class FrameOrderTest : public ::testing::Test {
protected:
    FrameOrderTest() {
        target = &scene.Box("Target", {50, 50, 100, 100}).AddComponent<TweenOnClick>();
        fixture.Step();
    }

    test::TestEngine fixture;
    test::CanvasScene scene{fixture};
    TweenOnClick* target = nullptr;
};

TEST_F(FrameOrderTest, ATapSeesTheTimeOfItsOwnFrame) {
    test::ScriptedPointer mouse(fixture);
    mouse.Click(scene.WindowPoint({100, 100}));
    EXPECT_EQ(target->clickFrame, fixture.world().time().frame());
    EXPECT_DOUBLE_EQ(target->clickTime, fixture.world().time().time());
}

TEST_F(FrameOrderTest, ATweenStartedByATapIsDrawnAtItsStartAndStepsOncePerFrameAfter) {
    test::ScriptedPointer mouse(fixture);
    mouse.Click(scene.WindowPoint({100, 100}));
    // The frame of the tap is over and would now be drawn: only the start value was applied.
    ASSERT_EQ(target->phases, std::vector<float>{0.0f});
    fixture.Step(0.1f);
    ASSERT_EQ(target->phases.size(), 2u);
    EXPECT_NEAR(target->phases[1], 0.2f, 1e-6f);
}

TEST_F(FrameOrderTest, InputWaitsWhileTheGameIsNotReadyAndNoneOfItIsLost) {
    bool ready = false;
    fixture.engine().setInputReady([&ready] { return ready; });
    int backs = 0;
    fixture.engine().onBack().Subscribe([&backs] { ++backs; });
    test::ScriptedPointer mouse(fixture);
    mouse.Click(scene.WindowPoint({100, 100}));
    fixture.engine().input().PushBack();
    fixture.Steps(3);
    EXPECT_TRUE(target->phases.empty());
    EXPECT_EQ(backs, 0);

    ready = true;
    fixture.Step();
    EXPECT_EQ(target->phases, std::vector<float>{0.0f}) << "the held tap arrives, once";
    EXPECT_EQ(backs, 1);
}

}  // namespace
