/*
 * Builds a JSON picture of the running game and writes it to disk when it differs from the text
 * last written. Update holds back while the interval runs, then takes the text from Describe,
 * compares it and replaces the file. Describe keeps nothing between calls: it asks the navigator
 * which screen is open, walks the world's roots for buttons, sliders and toggles, and reads the
 * screens, the open board and the progress store for the rest. Each element is made by Entry, so
 * all share the same five keys, and sliders and silhouettes add one more.
 */
#include "app/UiDump.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "app/SceneController.h"
#include "app/ScreenGeometry.h"
#include "collection/CollectionController.h"
#include "engine/Engine.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/DestinationPosition.h"
#include "game/GameController.h"
#include "game/GameFinishController.h"
#include "game/GameImage.h"
#include "game/GamePositionsController.h"
#include "game/SourcePosition.h"
#include "menu/MainMenu.h"
#include "menu/UITutorial.h"
#include "persistence/PrefsController.h"
#include "scenes/Game.h"
#include "settings/SettingsController.h"

namespace {

nlohmann::json Entry(const char* kind, const std::string& name, const char* state,
                     const engine::SceneObject& object, int height) {
    const engine::Rect r = ScreenGeometry::WindowRect(object, height);
    const engine::FocusSystem& focus = engine::Engine::Current().eventSystem().focus();
    // Holding the focus is not enough: while the ring is hidden, no element reports itself as
    // focused.
    const bool focused = focus.ringVisible() && focus.focused() == &object;
    // The JSON library turns a list of pairs that each start with a string into an object, while
    // the four plain numbers of the rectangle become an array.
    return {{"kind", kind},
            {"name", name},
            {"state", state},
            {"focused", focused},
            {"rect", {r.x, r.y, r.width, r.height}}};
}

const char* StateName(CollectionItemState state) {
    switch (state) {
        case CollectionItemState::CLOSED:
            return "closed";
        case CollectionItemState::OPENED:
            return "gained";
        case CollectionItemState::SHOWED:
            return "revealed";
    }
    return "unknown";
}

// The screens are the navigator's: searching the whole scene for them every frame would cost a
// dragging frame more than drawing it.
std::string OpenScreen(SceneController& navigator) {
    // The order decides the answer when several screens are active: the collection wins over the
    // settings, and both win over an open level, whose number stays set beneath them.
    if (const auto* collection = navigator.collection();
        collection != nullptr && collection->isActiveAndEnabled()) {
        return "collection";
    }
    if (const auto* settings = navigator.settingMenu();
        settings != nullptr && settings->isActiveAndEnabled()) {
        return "settings";
    }
    // Level numbers start at 0 and -1 means none, so the first level passes this test. The finish
    // overlay counts only while a level is open.
    if (navigator.currentLevel() >= 0) {
        GameFinishController* overlay = navigator.finishMenu();
        return overlay != nullptr && overlay->isActiveAndEnabled() ? "level-finished" : "level";
    }
    return "map";
}

}  // namespace

std::string UiDump::Describe(Game& game) {
    nlohmann::json view = {
        {"screen", "loading"}, {"level", nullptr}, {"elements", nlohmann::json::array()}};
    SceneController* navigator = game.navigator();
    // Before there is a navigator the view is still valid JSON: screen "loading", level null and
    // an empty element list.
    if (navigator == nullptr) {
        return view.dump(1);
    }
    const int height = game.engine().screen().height;
    view["screen"] = OpenScreen(*navigator);
    // This is a reference into the view, so each push below lands directly in the result.
    auto& elements = view["elements"];

    std::vector<engine::Button*> buttons;
    for (engine::SceneObject* root : game.world().roots()) {
        root->GetComponentsInChildren(buttons, false);
    }
    for (engine::Button* button : buttons) {
        if (button->isActiveAndEnabled()) {
            // A locked button is still listed, so a reader can tell a button that is shown but
            // refuses input from one that is absent.
            elements.push_back(Entry("button", button->object().name(),
                                     button->interactable() ? "ready" : "locked", button->object(),
                                     height));
        }
    }

    // The volume controls by their row ("Music", "Sounds").
    std::vector<engine::Slider*> sliders;
    std::vector<engine::Toggle*> toggles;
    for (engine::SceneObject* root : game.world().roots()) {
        root->GetComponentsInChildren(sliders, false);
        root->GetComponentsInChildren(toggles, false);
    }
    for (engine::Slider* slider : sliders) {
        const engine::SceneObject* row = slider->object().parent();
        // The name comes from the parent object, and the control's own name is used only when it
        // has no parent. Any value above 0 reads as "on", so 0.01 is "on" and 0 is "silent"; the
        // exact value follows in its own key.
        nlohmann::json entry =
            Entry("slider", row != nullptr ? row->name() : slider->name().data(),
                  slider->value() > 0 ? "on" : "silent", slider->object(), height);
        entry["value"] = slider->value();
        elements.push_back(std::move(entry));
    }
    for (engine::Toggle* toggle : toggles) {
        const engine::SceneObject* row = toggle->object().parent();
        elements.push_back(Entry("toggle", row != nullptr ? row->name() : toggle->name().data(),
                                 toggle->isOn() ? "muted" : "sounding", toggle->object(), height));
    }
    if (auto* collection = navigator->collection();
        collection != nullptr && collection->isActiveAndEnabled()) {
        // The state comes from the progress store and not from the cell, so a picture turns from
        // "gained" to "revealed" as soon as the visibility pass stores it. A cell whose name the
        // store does not hold gets no entry.
        auto& states = PrefsController::Instance().Collection();
        for (const auto& [name, cell] : collection->collectionItems()) {
            const auto stored = states.find(name);
            if (cell && stored != states.end()) {
                elements.push_back(
                    Entry("cell", name, StateName(stored->second.value()), cell->object(), height));
            }
        }
    }

    MainMenu* menu = navigator->mainMenu();
    if (menu != nullptr && menu->isActiveAndEnabled()) {
        const auto& levels = PrefsController::Instance().levels();
        for (int i = 0; i < menu->buttonCount(); ++i) {
            const MenuButton* button = menu->button(i);
            // Buttons and stored levels are matched by index, and the shorter list sets the limit:
            // with 12 buttons and 10 stored levels, buttons 10 and 11 get no entry.
            if (button == nullptr || i >= static_cast<int>(levels.size())) {
                continue;
            }
            const LevelCompletion value = levels[i].value();
            // Whatever is neither closed nor current is reported as completed, so a new completion
            // value would need its own case here.
            const char* state = value == LevelCompletion::CLOSED    ? "closed"
                                : value == LevelCompletion::CURRENT ? "current"
                                                                    : "completed";
            elements.push_back(
                Entry("level", button->object().name(), state, button->object(), height));
        }
        // The hint's hand while it shows: its picture, which is turned, so the rectangle holds
        // more than the hand.
        if (const UITutorial* hint = menu->tutorial();
            hint != nullptr && hint->cursor() != nullptr) {
            // The hand gets an entry only if it exists and is active together with its parents.
            // Whether the hint is running then only chooses between the two states.
            const engine::SceneObject* hand = hint->cursor()->Find("Hand");
            if (hand != nullptr && hand->activeInHierarchy()) {
                elements.push_back(
                    Entry("hand", "Hand", hint->running() ? "showing" : "resting", *hand, height));
            }
        }
        if (const MyImage* marker = menu->point(); marker != nullptr && marker->active()) {
            elements.push_back(Entry("marker", marker->object().name(),
                                     menu->markerScaling() ? "scaling" : "still", marker->object(),
                                     height));
        }
    }

    GameController* board = navigator->level(navigator->currentLevel());
    if (board != nullptr && board->isActiveAndEnabled()) {
        // The name is filled in only while the board itself is active. The screen value depends on
        // the level number alone, so the two are decided separately.
        view["level"] = board->object().name();
        for (const auto& picture : board->gameImages()) {
            const GameImage* image = picture.get();
            if (image == nullptr || !image->isActiveAndEnabled()) {
                continue;
            }
            // The first match wins: a dragged picture is "dragging" even if it is not
            // interactable, and "lifted" is reached only by a picture that is neither dragged nor
            // flying.
            const char* state = image->isDragging()      ? "dragging"
                                : !image->interactable() ? "flying"
                                : image->isLifted()      ? "lifted"
                                                         : "resting";
            elements.push_back(
                Entry("picture", image->sprite().name, state, image->object(), height));
        }
        if (GamePositionsController* layout = board->gamePositions()) {
            if (const engine::Graphic* tray = layout->tray(); tray && tray->isActiveAndEnabled()) {
                elements.push_back(Entry("tray", "Tray", "shown", tray->object(), height));
            }
            for (const auto& source : layout->sources()) {
                if (const SourcePosition* slot = source.get(); slot && slot->isActiveAndEnabled()) {
                    elements.push_back(
                        Entry("slot", slot->object().name(), "open", slot->object(), height));
                }
            }
            for (const auto& destination : layout->destinations()) {
                const DestinationPosition* silhouette = destination.get();
                if (silhouette == nullptr || !silhouette->isActiveAndEnabled()) {
                    continue;
                }
                const engine::Image* image = silhouette->image();
                // Opacity is the sign of a placed picture: alpha 1 gives "placed", while 0.99
                // during a fade, or a silhouette with no image, gives "waiting".
                const bool placed = image != nullptr && image->color().a >= 1.0f;
                nlohmann::json entry =
                    Entry("silhouette", silhouette->sprite().name, placed ? "placed" : "waiting",
                          silhouette->object(), height);
                entry["glowing"] = silhouette->glowing();
                elements.push_back(std::move(entry));
            }
        }
    }
    // The library keeps object keys sorted, so an unchanged view gives identical text, which the
    // comparison in Update relies on. The argument indents by one space.
    return view.dump(1);
}

void UiDump::Update(Game& game) {
    engine::World& world = game.world();
    const double now = world.time().time();
    // Just written: looked at again once the interval is over, in a frame asked for then.
    if (now >= m_writtenAt && now < m_writtenAt + WriteInterval) {
        world.activity().RequestFrameAt(m_writtenAt + WriteInterval);
        return;
    }
    const std::string text = Describe(game);
    // The write time stays as it was, so the next change after a quiet spell is written at once.
    if (text == m_written) {
        return;
    }
    // After a failure neither the stored text nor the write time moves on, so the next call whose
    // view still differs from the stored text tries again without waiting for the interval.
    if (const auto error = engine::AtomicFile::Write(m_file, text + "\n")) {
        // A test driver reading the view needs to hear once, not on every change.
        if (!m_failed) {
            engine::Log::Error("Cannot write the UI view " + m_file.string() + ": " + *error);
        }
        m_failed = true;
        return;
    }
    // Set only after a successful write, so this text matches what the file holds, apart from the
    // closing newline.
    m_written = text;
    m_writtenAt = now;
}
