/*
 * Runs the level map from one showing to the next. Enabling gives the buttons their stored states,
 * focuses the current level, shrinks a marker that is still showing and starts the hand; a tap or
 * a finished walk goes through PlayLevel, which grows the marker and then calls the navigator. The
 * handle m_pointScale ties these together: it is set while the marker scales, and the finishing
 * callbacks and OnDisable clear it by hand. PlayLevelAfterAnim waits for that, so a new callback
 * given to StartPointScale must clear the handle too.
 */
#include "menu/MainMenu.h"

#include "menu/MapLayout.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "app/SceneController.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "menu/MapLayout.h"
#include "persistence/PrefsController.h"
#include "utility/Coroutines.h"
#include "utility/GameElementExtension.h"

const int MainMenu::Hide = engine::Animator::StringToHash("Hide");

void MainMenu::setButtons(const std::vector<MenuButton*>& buttons) {
    m_buttons.clear();
    for (MenuButton* button : buttons) {
        m_buttons.emplace_back(*button);
    }
}

MenuButton* MainMenu::button(int level) const {
    // An index outside the list gives null, so callers can pass the result of CurrentLevel()
    // directly even when the store holds more levels than the map has buttons.
    return level >= 0 && level < buttonCount() ? m_buttons[level].get() : nullptr;
}

bool MainMenu::markerScaling() const {
    // Asks the scheduler about the routine itself, while the walk and StartPointScale test only
    // whether the handle is set.
    return world().scheduler().IsRunning(m_pointScale);
}

// ---- Showing and hiding ------------------------------------------------------------------------

void MainMenu::OnEnable() {
    try {
        InitButtons();
    } catch (const std::out_of_range& error) {
        // A stored state the map does not know: reported, and the rest of this showing skipped;
        // the map stays usable as it was.
        engine::Log::Error(std::string("Argument out of range: ") + error.what());
        return;
    }
    // A child playing with keys finds the level to play next under the focus ring.
    if (MenuButton* current = button(CurrentLevel())) {
        engine::Engine::Current().eventSystem().focus().SetFocus(&current->object());
    }
    // The marker is still active when PlayLevel left it covering the screen. Otherwise there is
    // nothing to shrink, and the bar is left as it is.
    MyImage* marker = m_point.get();
    if (marker != nullptr && marker->active()) {
        const engine::Ref<MainMenu> self(*this);
        StartPointScale(1.0f, [self] {
            MainMenu* menu = self.get();
            if (menu == nullptr) {
                return;
            }
            if (MyImage* point = menu->m_point.get()) {
                point->setActive(false);
            }
            if (engine::Animator* bar = menu->m_menuButtons.get()) {
                bar->SetBool(Hide, false);
            }
            // Clearing the handle is what lets a waiting PlayLevelAfterAnimRoutine go on.
            menu->m_pointScale = {};
        });
    }
    if (UITutorial* tutorial = m_tutorial.get()) {
        const engine::Ref<MainMenu> self(*this);
        // The hand gets a function rather than a position, and calls it only after its own wait;
        // with no button to point at, the target is the origin.
        tutorial->StartTutorial([self]() -> engine::Vec3 {
            const MainMenu* menu = self.get();
            const MenuButton* button =
                menu != nullptr ? menu->button(menu->CurrentLevel()) : nullptr;
            if (button == nullptr) {
                return {0, 0, 0};
            }
            const engine::Vec2 position = button->position();
            return {position.x, position.y, 0};
        });
    }
}

void MainMenu::OnDisable() {
    // The platform ends the routines of an inactive object.
    m_pointScale = {};
    // Without this the tutorial would keep its handle, and StartTutorial would return at once at
    // the next showing.
    if (UITutorial* tutorial = m_tutorial.get()) {
        tutorial->StopTutorial();
    }
}

void MainMenu::OnFirstFrame() {
    FitMap();
}

void MainMenu::FitMap() {
    const engine::Screen& screen = engine::Engine::Current().screen();
    engine::SceneObject* map = m_mapTransform.get();
    const float aspect = screen.height > 0
                             ? static_cast<float>(screen.width) / static_cast<float>(screen.height)
                             : 0;
    // A portrait screen's map is placed by the map's layout.
    if (map != nullptr && aspect >= MapLayout::LandscapeAspect && aspect < NarrowAspect) {
        // For example, 1280 x 960 gives 1.33 and the map is set to height 640 with its width kept;
        // 1920 x 1080 gives 1.78 and is left alone. A screen height of 0 gives 0, which also fails
        // the test.
        map->rect().setAnchoredPosition({0, 0});
        map->rect().setSizeDelta({map->rect().sizeDelta().x, 640});
    }
    // Both lines get the same points, so the walked stretch lies on the full path. An empty button
    // reference adds no point, which moves the later levels down by one along the line.
    auto positions = std::make_shared<std::vector<engine::Vec2>>();
    for (const auto& entry : m_buttons) {
        if (const MenuButton* button = entry.get()) {
            positions->push_back(button->position());
        }
    }
    if (UI::UISplineRenderer* line = m_lineRenderer.get()) {
        line->setPositions(positions);
    }
    if (UI::UISplineRenderer* line = m_completedLine.get()) {
        line->setPositions(positions);
    }
}

// Hands each button its state and sets the walked line. Levels beyond the end of the store count
// as CLOSED.
void MainMenu::InitButtons() {
    const auto& levels = PrefsController::Instance().levels();
    int last = -1;
    for (int i = 0; i < buttonCount(); ++i) {
        MenuButton* button = m_buttons[i].get();
        const LevelCompletion state =
            i < static_cast<int>(levels.size()) ? levels[i].value() : LevelCompletion::CLOSED;
        if (button != nullptr) {
            try {
                button->Init(*this, i, state);
            } catch (const std::out_of_range& error) {
                // Thrown again to add the level's number, counted from 1. The buttons after it are
                // not initialised in this pass, and the walked line keeps its progress.
                throw std::out_of_range(std::string(error.what()) + " (level " +
                                        std::to_string(i + 1) + ")");
            }
        }
        if (state == LevelCompletion::COMPLETED) {
            last = i;
        }
    }
    if (UI::UISplineRenderer* line = m_completedLine.get()) {
        // The highest completed index decides, even if there are gaps before it: with levels 0 to
        // 3 completed, last is 3 and the progress 4; with none completed, last stays -1 and the
        // progress is 0.
        line->setProgress(static_cast<float>(last + 1));
    }
}

int MainMenu::CurrentLevel() const {
    const auto& levels = PrefsController::Instance().levels();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i].value() == LevelCompletion::CURRENT) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

// ---- The marker
// ----------------------------------------------------------------------------------

void MainMenu::StartPointScale(float to, Utility::Coroutines::Callback onComplete) {
    // The earlier scaling is stopped first, or two routines would set the marker's scale at once.
    // With no marker the method returns with the handle cleared and onComplete uncalled.
    if (m_pointScale) {
        StopRoutine(m_pointScale);
        m_pointScale = {};
    }
    MyImage* marker = m_point.get();
    if (marker == nullptr) {
        return;
    }
    // Run by the menu, which is active in its own enable step while the marker's object below
    // it is not yet; the routine ends with the menu either way.
    m_pointScale = StartRoutine(
        GameElementExtension::ScaleTo(*marker, to, ScaleDuration, std::move(onComplete)));
}

engine::Color MainMenu::ReplacePoint(int level) {
    MyImage* marker = m_point.get();
    const MenuButton* target = button(level);
    // With no marker or no such level nothing moves, and the result is the marker's present
    // colour, or white without a marker.
    if (marker == nullptr || target == nullptr) {
        return marker != nullptr ? marker->color() : engine::Color{1, 1, 1, 1};
    }
    marker->setPosition(target->pointPosition());
    marker->setColor(target->pointColor());
    return marker->color();
}

void MainMenu::PlayLevel(int level) {
    if (UITutorial* tutorial = m_tutorial.get()) {
        tutorial->StopTutorial();
    }
    if (MyImage* marker = m_point.get()) {
        marker->setActive(true);
    }
    // Placed before the scaling starts, so that the marker grows from the level's dot, and its
    // colour is already the one the callback below passes to the navigator.
    ReplacePoint(level);
    if (engine::Animator* bar = m_menuButtons.get()) {
        bar->SetBool(Hide, true);
    }
    const engine::Ref<MainMenu> self(*this);
    StartPointScale(CoverScale, [self, level] {
        MainMenu* menu = self.get();
        if (menu == nullptr) {
            return;
        }
        const MyImage* marker = menu->m_point.get();
        const engine::Color color = marker != nullptr ? marker->color() : engine::Color{1, 1, 1, 1};
        if (SceneController* navigator = menu->sceneController()) {
            navigator->GoToLevel(level, color);
        }
        // Looked up again because the navigator's call may have ended the menu.
        if (MainMenu* still = self.get()) {
            still->m_pointScale = {};
        }
    });
}

void MainMenu::PlayLevelAfterAnim(int level) {
    if (m_pointScale) {
        StartRoutine(PlayLevelAfterAnimRoutine(*this, level));
    } else {
        PlayLevel(level);
    }
}

// Waits for the marker's shrink, then lets the line grow to the level, or just pauses if the line
// does not end there, and finally plays the level.
engine::Routine MainMenu::PlayLevelAfterAnimRoutine(engine::Ref<MainMenu> self, int level) {
    bool animatePath = false;
    UI::UISplineRenderer* line = self->m_completedLine.get();
    // With levels 0 to 3 completed the progress is 4, so a walk to level 4 first steps the line
    // back to 3. This happens before the wait, so that the shrinking marker does not uncover a
    // stretch that is yet to be walked.
    if (line != nullptr && engine::Approximately(static_cast<float>(level), line->progress())) {
        line->setProgress(line->progress() - 1);
        animatePath = true;
    }
    const float start = line != nullptr ? line->progress() : 0.0f;
    // The shrink's callback or OnDisable clears the handle; a menu that is gone ends the wait too.
    co_await Utility::Coroutines::WaitUntil([self] {
        const MainMenu* menu = self.get();
        return menu == nullptr || !menu->m_pointScale;
    });
    if (animatePath) {
        const engine::Ref<UI::UISplineRenderer> lineRef =
            line != nullptr ? engine::Ref<UI::UISplineRenderer>(*line)
                            : engine::Ref<UI::UISplineRenderer>();
        co_await Utility::Coroutines::Update(
            [lineRef, start](float p) {
                if (UI::UISplineRenderer* walked = lineRef.get()) {
                    // Continuing the example, start is 3 and p carries the progress from 3 to 4,
                    // the value InitButtons had set.
                    walked->setProgress(start + p);
                }
            },
            WalkDuration);
    } else {
        co_await Utility::Coroutines::WaitFor(WalkPause);
    }
    if (MainMenu* menu = self.get()) {
        menu->PlayLevel(level);
    }
}

void MainMenu::OnSettingsClick() {
    if (SceneController* navigator = sceneController()) {
        navigator->ShowSettings();
    }
    // If the navigator's call has already disabled the menu, this second stop only puts the hand
    // at rest again.
    if (UITutorial* tutorial = m_tutorial.get()) {
        tutorial->StopTutorial();
    }
}

void MainMenu::OnCollectionClick() {
    if (SceneController* navigator = sceneController()) {
        navigator->ShowCollection();
    }
    if (UITutorial* tutorial = m_tutorial.get()) {
        tutorial->StopTutorial();
    }
}
