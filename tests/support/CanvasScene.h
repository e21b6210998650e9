// A small canvas for UI tests: a root ("Canvas" unless named) with a canvas and a canvas scaler
// over the test engine's screen, at a chosen scale (canvas units to pixels), and boxes placed by
// their lower-left corner in their parent's rectangle. Boxes carry an image, so they are raycast
// targets and show up on screenshots.
#pragma once

#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "support/TestEngine.h"

namespace test {

class CanvasScene {
public:
    // One canvas unit is `scaleFactor` pixels of the engine's screen.
    explicit CanvasScene(TestEngine& fixture, float scaleFactor = 1.0f,
                         std::string name = "Canvas");

    engine::SceneObject& root() { return *m_root; }
    float scaleFactor() const { return m_scaleFactor; }

    // An element covering `area` (x, y of the lower-left corner, in canvas units from the
    // parent's lower-left corner) with an image of `color`.
    engine::SceneObject& Box(std::string name, engine::SceneObject& parent, engine::Rect area,
                             engine::Color color = {1, 1, 1, 1});
    engine::SceneObject& Box(std::string name, engine::Rect area,
                             engine::Color color = {1, 1, 1, 1}) {
        return Box(std::move(name), root(), area, color);
    }
    // The same without an image (not a raycast target).
    engine::SceneObject& Element(std::string name, engine::SceneObject& parent, engine::Rect area);

    // A canvas point (from the canvas's lower-left corner) in window pixels, y downwards.
    engine::Vec2 WindowPoint(engine::Vec2 canvasPoint) const;

private:
    TestEngine& m_fixture;
    float m_scaleFactor;
    engine::SceneObject* m_root = nullptr;
};

}  // namespace test
