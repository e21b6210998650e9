#include "app/Application.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "menu/MainMenu.h"
#include "scenes/Assembly.h"
#include "ui/SafeAreaFitter.h"

namespace Assembly {

MainMenu& Map(engine::SceneObject& canvas, const GameContent& content) {
    engine::SceneObject& object = Stretched(canvas, "MainMenu");
    auto& menu = object.AddComponent<MainMenu>();
    const engine::Ref<MainMenu> self(menu);
    AddMapScene(object);
    engine::SceneObject& area = Stretched(object, "Levels");
    area.AddComponent<UI::SafeAreaFitter>();

    // Rows of five big buttons, in order of play.
    constexpr int Columns = 5;
    constexpr float Cell = 150;
    const int count = static_cast<int>(content.levels.size());
    const int rows = (count + Columns - 1) / Columns;
    std::vector<engine::Color> colors;
    std::vector<MainMenu::LevelButton> buttons;
    for (int i = 0; i < count; ++i) {
        const LevelData& level = content.levels[i];
        colors.push_back(level.color);
        const int row = i / Columns;
        const int column = i % Columns;
        const engine::Vec2 position{(column - (Columns - 1) * 0.5f) * Cell,
                                    ((rows - 1) * 0.5f - row) * Cell};
        engine::SceneObject& cell =
            Element(area, "Level" + std::to_string(i + 1), position, {Cell - 24, Cell - 24});
        auto& dot = cell.AddComponent<engine::Image>();
        dot.setColor(level.color);
        auto& button = cell.AddComponent<engine::Button>();
        button.onClick().Subscribe([self, i, click = content.clickSound] {
            if (self) {
                if (AudioController* audio = Application::AudioController()) {
                    audio->PlaySound(click);
                }
                self->OnLevelClick(i);
            }
        });
        engine::SceneObject& picture = Element(cell, "Picture", {0, 0}, {96, 96});
        AddPicture(picture, level.pictures.empty() ? std::string() : level.pictures.front());
        engine::SceneObject& locked = Element(cell, "Locked", {0, 0}, {70, 70});
        AddPicture(locked, GameContent::LockedIcon);
        engine::SceneObject& star = Element(cell, "Star", {40, 40}, {60, 60});
        AddPicture(star, GameContent::CompletedIcon);
        buttons.push_back({button, picture, locked, star});
    }
    // The about line: the pictures' credit, small, where a parent looks and a child does not.
    engine::SceneObject& about = area.world().CreateObject("About", &area);
    about.rect().setAnchors({0, 0}, {1, 0});
    about.rect().setPivot({0.5f, 0});
    about.rect().setSizeDelta({0, 22});
    about.rect().setAnchoredPosition({0, 4});
    auto& credit = about.AddComponent<engine::Text>();
    credit.setText(GameContent::AboutLine);
    credit.setFontSize(13);
    credit.setColor({0.35f, 0.30f, 0.25f, 0.8f});
    credit.setRaycastTarget(false);
    menu.setLevelColors(std::move(colors));
    menu.setLevelButtons(std::move(buttons));
    return menu;
}

}  // namespace Assembly
