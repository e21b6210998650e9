// Over real play on every kind of window, every frame's draw list, built with the world matrices
// and window vertices kept from the frames before, is exactly the one a whole build worked out
// afresh gives: on the map (its current level breathing, the hand's demonstration), on a level
// (a picture dragged around, dropped wrong, placed with its flight, burst and refill), in the
// collection (scrolled and gliding), in the settings (a slider dragged, a toggle tapped) and on
// the finished level's overlay (the celebration, the buttons popping in, next breathing).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "app/LaunchOptions.h"
#include "app/SceneController.h"
#include "backends/headless/HeadlessRenderer.h"
#include "play/OpenBoard.h"
#include "support/HeadlessGame.h"
#include "support/WholeBuildCheck.h"

namespace {

// Runs five scripted visits on six window shapes, thirty cases in all, and counts the frames whose
// draw list differs from one built from nothing. A Play owns the headless game, the renderer, the
// checker and a finger, and the scripts in Screens drive it. Time passes through Frame, called by
// Run or by the finger's own steps: the game steps, the checker renders, then the two builds are
// compared. The scripts do not judge the drawing; the test body reads the counts once the visit is
// over.
struct Shape {
    const char* name;
    engine::Screen screen;
};

// The name must be one that LaunchOptions knows: the result is dereferenced at once, while Shapes
// is being initialised and before a test runs.
engine::Screen Device(const char* name) {
    return *LaunchOptions::DeviceScreen(name);
}

// Of the three shapes written out by hand, only the notched one has a rectangle that does not
// start at the window's corner: it begins at 90.
const Shape Shapes[] = {
    {"phone", Device("phone")},
    {"tablet", Device("tablet")},
    {"wide", Device("wide")},
    {"portrait", {720, 1280, engine::Rect{0, 0, 720, 1280}}},
    {"square", {900, 900, engine::Rect{0, 0, 900, 900}}},
    {"portrait_notched", {1080, 2340, engine::Rect{0, 90, 1080, 2130}}},
};

class Play {
public:
    // The screen is set before the main scene starts, so the scene comes up in the shape under
    // test instead of being resized to it.
    explicit Play(const engine::Screen& screen)
        : m_renderer({screen.width, screen.height}, test::AssetDirectory() / "pictures") {
        m_game.game().engine().setScreen(screen);
        m_game.audio().SetRecording(false);
        m_check = std::make_unique<test::WholeBuildCheck>(m_game.game().engine(), m_renderer);
        // The finger passes its time through Frame, so the frames in the middle of a drag are
        // compared too. The lambda keeps this, so a Play must stay at the address where it was
        // built.
        m_finger = std::make_unique<test::ScriptedPointer>(
            m_game.game().engine(), [this](float deltaTime) { Frame(deltaTime); },
            engine::PointerInput::FirstFingerId);
        m_game.StartMainScene();
    }

    // A frame as the window runs it, checked.
    void Frame(float deltaTime = 1.0f / 60.0f) {
        m_game.Step(deltaTime);
        m_check->Render();
        ++m_frames;
        // Only the first difference keeps its message, with frames counted from 1; later ones just
        // raise the count. Both branches compare, so mismatches() covers the whole visit.
        if (m_mismatches == 0) {
            if (const auto same = m_check->MatchesAWholeBuild(); !same) {
                m_first = "frame " + std::to_string(m_frames) + ": " + same.message();
                ++m_mismatches;
            }
        } else if (!m_check->MatchesAWholeBuild()) {
            ++m_mismatches;
        }
    }
    void Run(float seconds) {
        // Run(1.5f) is about 90 frames; the summed float decides the end, so the count may be one
        // off.
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
            Frame();
        }
    }

    test::HeadlessGame& game() { return m_game; }
    test::ScriptedPointer& finger() { return *m_finger; }
    SceneController& navigator() { return m_game.navigator(); }
    test::OpenBoard& board() { return m_board; }

    int frames() const { return m_frames; }
    int mismatches() const { return m_mismatches; }
    const std::string& first() const { return m_first; }

private:
    // Declared first and so destroyed last: the checker, the finger and the board are all built on
    // this game.
    test::HeadlessGame m_game;
    headless::HeadlessRenderer m_renderer;
    std::unique_ptr<test::WholeBuildCheck> m_check;
    std::unique_ptr<test::ScriptedPointer> m_finger;
    test::OpenBoard m_board{m_game};
    int m_frames = 0;
    int m_mismatches = 0;
    std::string m_first;
};

struct Screenful {
    const char* name;
    std::function<void(Play&)> play;
};

const Screenful Screens[] = {
    {"map", [](Play& play) { play.Run(7.5f); }},
    {"level",
     [](Play& play) {
         play.navigator().OpenLevel(0);
         play.Run(1.5f);
         GameImage* picture = nullptr;
         // Takes the first picture that can be dragged now, so the script does not depend on what
         // the level deals; null entries are passed over.
         for (const auto& ref : play.board().controller().gameImages()) {
             if (ref && ref->interactable()) {
                 picture = ref.get();
                 break;
             }
         }
         // This leaves only the lambda: the test body still runs its own checks afterwards.
         ASSERT_NE(picture, nullptr) << "level 1 dealt no picture";
         const std::string name = picture->sprite().name;
         const engine::Vec2 from = play.board().WindowCenter(picture->object());
         // The offset counts from the picture's own place. The second that follows lets it fly
         // back before Place picks it up again.
         play.board().Drag(play.finger(), name, from + engine::Vec2{120, -80}, 0.6f);
         play.Run(1.0f);
         play.board().Place(play.finger(), name, 0.5f);
         play.Run(2.0f);
     }},
    {"collection",
     [](Play& play) {
         play.navigator().ShowCollection();
         play.Run(1.0f);
         const char* viewport = "Canvas/Collection/Area/Sheet/Viewport";
         // Resolved once, so both drags start at the same window point although the sheet has
         // moved in between.
         const engine::Vec2 at = play.finger().Resolve(viewport);
         play.finger().Drag(at, at + engine::Vec2{0, -260}, 0.3f);
         play.Run(1.5f);
         play.finger().Drag(at, at + engine::Vec2{0, 200}, 0.2f);
         play.Run(1.0f);
     }},
    {"settings",
     [](Play& play) {
         play.navigator().ShowSettings();
         play.Run(0.8f);
         const std::string panel = "Canvas/Settings/Area/Panel/";
         const engine::Vec2 handle = play.finger().Resolve(
             std::string_view(panel + "Music/Slider/Handle Slide Area/Handle"));
         play.finger().Drag(handle, handle + engine::Vec2{-90, 0}, 0.4f);
         play.finger().Click(std::string_view(panel + "Sounds/Mute"));
         play.Run(0.8f);
     }},
    {"finished_level",
     [](Play& play) {
         play.navigator().OpenLevel(0);
         play.Run(0.5f);
         // The overlay is called up directly, on a board where no picture was placed, so its
         // animation is covered without playing the level.
         play.navigator().ShowFinishMenu();
         play.Run(5.0f);
     }},
};

void PrintTo(const Screenful& screenful, std::ostream* out) {
    *out << screenful.name;
}
void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.name;
}

class KeptWalkPlayTest : public ::testing::TestWithParam<std::tuple<Screenful, Shape>> {};

TEST_P(KeptWalkPlayTest, EveryFrameDrawsWhatAWholeBuildDraws) {
    const auto& [screenful, shape] = GetParam();
    Play play(shape.screen);
    screenful.play(play);
    EXPECT_EQ(play.mismatches(), 0) << play.mismatches() << " of " << play.frames()
                                    << " frames differ; the first, " << play.first();
    // A visit that compared next to nothing would also show zero mismatches; more than 60 frames
    // means over a second was checked.
    EXPECT_GT(play.frames(), 60);
}

// Gives names such as level_phone. GoogleTest wants them unique and made of letters, digits and
// underscores, so new table entries must keep to that.
std::string CaseName(const ::testing::TestParamInfo<std::tuple<Screenful, Shape>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(ScreensAndShapes, KeptWalkPlayTest,
                         ::testing::Combine(::testing::ValuesIn(Screens),
                                            ::testing::ValuesIn(Shapes)),
                         CaseName);

}  // namespace
