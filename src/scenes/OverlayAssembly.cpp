#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/BoardFitter.h"
#include "game/GameFinishController.h"
#include "scenes/Assembly.h"
#include "ui/SafeAreaFitter.h"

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
    engine::SceneObject& home = DiscButton(menu, "Home", GameContent::HomeIcon, {-240, Row},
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
    engine::SceneObject& next = DiscButton(menu, "Next", GameContent::NextIcon, {240, Row},
                                           Diameter, content.clickSound, [self] {
                                               if (self) {
                                                   self->OnNextClick();
                                               }
                                           });
    controller.setMenuNode(menu);
    controller.setFirstFocus(next);
    controller.setWonSound(content.wonSound);
    return controller;
}

}  // namespace Assembly
