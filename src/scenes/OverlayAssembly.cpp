#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/BoardFitter.h"
#include "game/GameFinishController.h"
#include "scenes/Assembly.h"
#include "ui/SafeAreaFitter.h"
#include "ui/UILineRenderer.h"

namespace Assembly {

GameFinishController& FinishOverlay(engine::SceneObject& canvas, const GameContent& content) {
    engine::SceneObject& overlay = Stretched(canvas, "LevelFinished");
    overlay.SetActive(false);
    auto& controller = overlay.AddComponent<GameFinishController>();
    const engine::Ref<GameFinishController> self(controller);

    // The dim layer also keeps fingers off the finished board while the overlay shows.
    engine::SceneObject& dimObject = Stretched(overlay, "Dim");
    dimObject.SetActive(false);
    auto& dim = dimObject.AddComponent<engine::Image>();
    dim.setColor({0, 0, 0, 0});
    controller.setDim(dim);

    engine::SceneObject& fireWork = Element(overlay, "Firework", {0, 0}, {10, 10});
    fireWork.SetActive(false);
    AddFirework(fireWork);
    controller.setFireWork(fireWork);

    engine::SceneObject& menu = Stretched(overlay, "Menu");
    menu.SetActive(false);
    menu.AddComponent<UI::SafeAreaFitter>();
    // The row is wider than a portrait screen: it shrinks to fit there.
    menu.AddComponent<BoardFitter>();
    // Along the bottom, where the slots were: every one is empty once the level is done.
    constexpr float Diameter = 180;
    constexpr float Row = -170;
    constexpr float NextDiameter = 210;
    constexpr engine::Color NextGreen{0.30f, 0.78f, 0.36f, 1};
    engine::SceneObject& home = DiscButton(menu, "Home", GameContent::HomeIcon, {-250, Row},
                                           Diameter, content.clickSound, [self] {
                                               if (self) {
                                                   self->OnHomeClick();
                                               }
                                           });
    controller.setBackButton(*home.GetComponent<engine::Button>());
    DiscButton(menu, "Replay", GameContent::ReplayIcon, {0, Row}, Diameter, content.clickSound,
               [self] {
                   if (self) {
                       self->OnRestartClick();
                   }
               });
    // Next is the way on: larger, green, with a bold white chevron of its own, so it never reads
    // as the board's back arrow turned round.
    engine::SceneObject& next =
        IconButton(menu, "Next", GameContent::ButtonDisc, {250, Row}, {NextDiameter, NextDiameter},
                   content.clickSound, [self] {
                       if (self) {
                           self->OnNextClick();
                       }
                   });
    next.GetComponent<engine::Image>()->setColor(NextGreen);
    engine::SceneObject& chevron = Stretched(next, "Icon");
    auto& line = chevron.AddComponent<UI::UILineRenderer>();
    line.setRaycastTarget(false);
    line.setColor({1, 1, 1, 1});
    line.setWidth(NextDiameter * 0.13f);
    const float arm = NextDiameter * 0.2f;
    line.setPositions(std::make_shared<std::vector<engine::Vec2>>(
        std::vector<engine::Vec2>{{-arm * 0.55f, arm}, {arm * 0.55f, 0}, {-arm * 0.55f, -arm}}));
    line.setProgress(2);
    controller.setMenuNode(menu);
    controller.setButtons({*menu.Find("Home"), *menu.Find("Replay"), next});
    controller.setFirstFocus(next);
    controller.setWonSound(content.wonSound, GameContent::WonSoundSeconds);
    return controller;
}

}  // namespace Assembly
