/*
 * Builds a canvas whose scale follows the test screen, and places elements on it by plain
 * rectangles. The constructor fixes the scale once, from the screen size at that moment, and the
 * conversion to window pixels relies on that same factor.
 */
#include "support/CanvasScene.h"

namespace test {

CanvasScene::CanvasScene(TestEngine& fixture, float scaleFactor, std::string name)
    : m_fixture(fixture), m_scaleFactor(scaleFactor) {
    engine::World& world = fixture.world();
    const engine::Screen& screen = fixture.engine().screen();
    m_root = &world.CreateObject(std::move(name));
    m_root->AddComponent<engine::Canvas>();
    auto& scaler = m_root->AddComponent<engine::CanvasScaler>();
    scaler.setUiScaleMode(engine::CanvasScaler::ScaleMode::SCALE_WITH_SCREEN_SIZE);
    scaler.setMatchWidthOrHeight(1.0f);
    // An 800 x 600 screen at factor 2 gives a 400 x 300 reference; matching the height then yields
    // 600 / 300 = 2 pixels per unit.
    scaler.setReferenceResolution({static_cast<float>(screen.width) / scaleFactor,
                                   static_cast<float>(screen.height) / scaleFactor});
    // Enabled before the reference was set: recompute, so the canvas is placed at once.
    scaler.setEnabled(false);
    scaler.setEnabled(true);
}

engine::SceneObject& CanvasScene::Element(std::string name, engine::SceneObject& parent,
                                          engine::Rect area) {
    engine::SceneObject& object = m_fixture.world().CreateObject(std::move(name), &parent);
    engine::ElementRect& rect = object.rect();
    // With both anchors on the parent's lower-left corner, the size delta is the size itself and
    // the position counts from that corner. An area at (10, 20) of 100 x 40 gets its centred pivot
    // at (60, 40).
    rect.setAnchors({0, 0}, {0, 0});
    rect.setPivot({0.5f, 0.5f});
    rect.setSizeDelta(area.size());
    rect.setAnchoredPosition(area.center());
    return object;
}

engine::SceneObject& CanvasScene::Box(std::string name, engine::SceneObject& parent,
                                      engine::Rect area, engine::Color color) {
    engine::SceneObject& object = Element(std::move(name), parent, area);
    object.AddComponent<engine::Image>().setColor(color);
    return object;
}

engine::Vec2 CanvasScene::WindowPoint(engine::Vec2 canvasPoint) const {
    const engine::Vec2 pixels = canvasPoint * m_scaleFactor;
    // Flips y: at factor 2 on a 600 pixel high screen, (10, 20) becomes (20, 560).
    return {pixels.x, static_cast<float>(m_fixture.engine().screen().height) - pixels.y};
}

}  // namespace test
