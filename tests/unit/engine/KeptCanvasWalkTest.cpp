// The canvas walk keeps each object's world matrix, and each graphic's window vertices, from one
// frame to the next while nothing moved there. Whatever a screen does between frames, the draw
// list the engine builds that way must be the one a whole build, worked out afresh, gives.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "backends/headless/HeadlessRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "support/CanvasScene.h"
#include "support/DrawLists.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"
#include "support/WholeBuildCheck.h"

using engine::Rect;
using engine::SceneObject;

namespace {

// A screen of a few kinds of element: a panel of boxes, a chain of nested elements, an element
// stretched over its parent with a box inside, a masked list, a label and a picture.
class Screen {
public:
    Screen() {
        // The renderer got this folder when it was constructed; the file is written before the
        // first frame, for the sprite named ball set below.
        std::ofstream(assets.path() / "ball.svg") << test::BallSvg;
        fixture.engine().setScreen({400, 300, Rect{0, 0, 400, 300}});
        fixture.world().CreateObject("Camera").AddComponent<engine::Camera>();
        canvas.Box("A", panel, Rect{10, 10, 40, 40}, {1, 0, 0, 1});
        canvas.Box("B", panel, Rect{60, 10, 40, 40}, {0, 1, 0, 1});
        canvas.Box("C", panel, Rect{110, 10, 40, 40}, {0, 0, 1, 1});
        SceneObject* parent = &canvas.Element("Deep", canvas.root(), Rect{200, 20, 100, 100});
        // Each box becomes the parent of the next, giving Deep/Level0/Level1/Level2, so a change
        // high in the chain has to reach three levels down.
        for (int i = 0; i < 3; ++i) {
            parent = &canvas.Box("Level" + std::to_string(i), *parent, Rect{5, 5, 80, 80},
                                 {0.2f * static_cast<float>(i), 0.5f, 0.5f, 0.8f});
        }
        SceneObject& inside = canvas.Box("Inside", stretch, Rect{0, 0, 10, 10}, {1, 1, 0, 1});
        // With the zero size delta set below, the anchors alone give the size: 0.4 by 0.7 of the
        // parent, so 40 by 42 while Stretch is 100 by 60.
        inside.rect().setAnchors({0.1f, 0.2f}, {0.5f, 0.9f});
        inside.rect().setSizeDelta({0, 0});
        list.AddComponent<engine::RectMask>();
        // The rows take up 115 units of height in a list 60 high, so the mask has something to cut
        // from the start.
        for (int i = 0; i < 4; ++i) {
            canvas.Box("Row" + std::to_string(i), list,
                       Rect{0, 30.0f * static_cast<float>(i), 90, 25},
                       {0.9f, 0.6f, 0.1f * static_cast<float>(i), 1});
        }
        label.setText("hello");
        label.setFontSize(18);
        picture.GetComponent<engine::Image>()->setSprite(engine::Sprite{"ball"});
    }

    // The path has to exist at that moment, since the result is dereferenced; changes that
    // reparent or destroy a box alter the paths that later ones can use.
    SceneObject& Find(const std::string& path) { return *canvas.root().Find(path); }

    // A frame as the window runs it, then the engine's kept list against a whole build.
    void Frame() {
        fixture.Step();
        check.Render();
    }

    // The order matters: renderer needs the folder's path, check needs fixture and renderer, and
    // the elements at the end need canvas.
    test::TempDir assets;
    test::TestEngine fixture;
    headless::HeadlessRenderer renderer{{400, 300}, assets.path()};
    test::WholeBuildCheck check{fixture.engine(), renderer};
    test::CanvasScene canvas{fixture};
    SceneObject& panel = canvas.Element("Panel", canvas.root(), Rect{10, 150, 160, 60});
    SceneObject& stretch = canvas.Box("Stretch", Rect{10, 220, 100, 60}, {0.5f, 0.5f, 1, 1});
    SceneObject& list = canvas.Element("List", canvas.root(), Rect{300, 150, 90, 60});
    engine::Text& label = canvas.Element("Label", canvas.root(), Rect{180, 250, 120, 30})
                              .AddComponent<engine::Text>();
    SceneObject& picture = canvas.Box("Picture", Rect{320, 20, 60, 60});
};

// make may run frames of its own, as the hidden parent case does; name goes into the failure
// message.
struct Change {
    const char* name;
    std::function<void(Screen&)> make;
};

// Each change is made on top of the ones before it, and each is followed by a still frame.
const Change Changes[] = {
    {"nothing", [](Screen&) {}},
    {"a box moved",
     [](Screen& s) {
         s.Find("Panel/B").rect().setAnchoredPosition({70, 40});
     }},
    {"a parent moved",
     [](Screen& s) {
         // Sets the position of Panel alone; the matrices kept for its boxes are out of date as
         // well, though nothing was set on them.
         s.panel.rect().setAnchoredPosition({20, 140});
     }},
    {"a parent scaled",
     [](Screen& s) {
         s.panel.rect().setLocalScale({1.2f, 0.8f, 1});
     }},
    {"a middle element turned",
     [](Screen& s) {
         s.Find("Deep/Level0").rect().setLocalEulerAngles({0, 0, 15});
     }},
    {"a stretched parent resized",
     [](Screen& s) {
         // Inside follows through its anchors, from 40 by 42 to 52 by 28, without being touched
         // itself.
         s.stretch.rect().setSizeDelta({130, 40});
     }},
    {"a pivot moved",
     [](Screen& s) {
         s.stretch.rect().setPivot({0.2f, 0.7f});
     }},
    {"a box hidden", [](Screen& s) { s.Find("Panel/A").SetActive(false); }},
    {"the box shown again", [](Screen& s) { s.Find("Panel/A").SetActive(true); }},
    {"a parent hidden, a child moved under it, the parent shown",
     [](Screen& s) {
         SceneObject& deep = s.Find("Deep");
         deep.SetActive(false);
         // A frame with the chain hidden comes before and after the moves, so they happen while it
         // is not drawn, and showing it must bring in both.
         s.Frame();
         deep.rect().setAnchoredPosition({30, 10});
         s.Find("Deep/Level0/Level1").rect().setAnchoredPosition({0, 0});
         s.Frame();
         deep.SetActive(true);
     }},
    {"an image switched off",
     [](Screen& s) { s.Find("Panel/C").GetComponent<engine::Image>()->setEnabled(false); }},
    {"the image switched on",
     [](Screen& s) { s.Find("Panel/C").GetComponent<engine::Image>()->setEnabled(true); }},
    {"a box brought to the top", [](Screen& s) { s.Find("Panel/A").SetAsLastSibling(); }},
    {"a box moved under another parent",
     [](Screen& s) { s.Find("Panel/B").SetParent(&s.Find("Deep/Level0/Level1")); }},
    {"a box moved back to a root's child",
     [](Screen& s) { s.Find("Deep/Level0/Level1/B").SetParent(&s.canvas.root(), 0); }},
    {"a tint changed",
     [](Screen& s) {
         // Nothing moves here, so the kept matrix stays right while the colour in the kept
         // vertices does not.
         s.Find("Deep/Level0/Level1").GetComponent<engine::Image>()->setColor({0, 0, 0, 0.8f});
     }},
    {"a text changed", [](Screen& s) { s.label.setText("a longer line"); }},
    {"a text grown", [](Screen& s) { s.label.setFontSize(26); }},
    {"a masked list scrolled",
     [](Screen& s) {
         // Each row goes down by 35: row 0 now spans -35 to -10 and lies outside the list's 0 to
         // 60, row 1 is cut at the bottom, row 2 fits and row 3 is cut at the top.
         for (int i = 0; i < 4; ++i) {
             s.Find("List/Row" + std::to_string(i))
                 .rect()
                 .setAnchoredPosition({45, 12.5f + 30.0f * static_cast<float>(i) - 35});
         }
     }},
    {"the mask moved",
     [](Screen& s) {
         s.list.rect().setAnchoredPosition({330, 190});
     }},
    {"a picture grown",
     [](Screen& s) {
         s.picture.rect().setSizeDelta({90, 90});
     }},
    {"a box destroyed", [](Screen& s) { s.fixture.world().Destroy(s.Find("Panel/C")); }},
    {"a box made",
     [](Screen& s) {
         // The new box has nothing kept from an earlier frame and joins a panel that is already
         // moved and scaled.
         s.canvas.Box("New", s.panel, Rect{5, 5, 20, 20}, {1, 0, 1, 1});
     }},
    {"the window made portrait",
     [](Screen& s) {
         s.fixture.engine().setScreen({300, 400, Rect{0, 0, 300, 400}});
     }},
    {"the canvas rescaled",
     [](Screen& s) {
         s.canvas.root().rect().setLocalScale({0.75f, 0.75f, 1});
     }},
};

TEST(KeptCanvasWalkTest, EveryChangeOfAScreenDrawsWhatAWholeBuildDraws) {
    Screen screen;
    screen.Frame();
    ASSERT_TRUE(screen.check.MatchesAWholeBuild()) << "the first frame";
    for (const Change& change : Changes) {
        change.make(screen);
        screen.Frame();
        // An assert stops at the first mismatch, as later changes build on the same screen and
        // could report it again.
        ASSERT_TRUE(screen.check.MatchesAWholeBuild()) << "after " << change.name;
        // Nothing changes before this second frame, so it tests what the walk kept while handling
        // the change.
        screen.Frame();
        ASSERT_TRUE(screen.check.MatchesAWholeBuild()) << "a still frame after " << change.name;
    }
}

}  // namespace
