/*
 * Builds the settings overlay out of scene objects and connects its controls to their handlers.
 * Settings creates the hidden overlay, puts two volume rows on its panel, then nests the gate
 * inside the overlay, so hiding the settings hides the gate too. A slider or mute change passes
 * through the row's SliderWithToggle to the SettingsController. A tap on the mail or rate button
 * goes to the gate first, which holds the controller's action until the right answer. The gate has
 * to exist before those two buttons, because their handlers keep a reference to it.
 */
#include "app/RatingController.h"
#include "engine/Engine.h"
#include "engine/core/World.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "scenes/Assembly.h"
#include "settings/ParentalGate.h"
#include "settings/SettingsController.h"
#include "ui/ContentScaler.h"
#include "ui/SafeAreaFitter.h"

namespace Assembly {

namespace {

// The gate's panel covers the settings' panel exactly.
constexpr engine::Vec2 PanelSize{620, 470};
constexpr engine::Color PanelColor{0.99f, 0.97f, 0.92f, 1};
constexpr engine::Color TrackColor{0.84f, 0.81f, 0.90f, 1};
constexpr engine::Color MusicColor{0.55f, 0.36f, 0.96f, 1};
constexpr engine::Color SoundsColor{1.00f, 0.55f, 0.15f, 1};
constexpr engine::Color EdgeColor{0.78f, 0.72f, 0.86f, 1};
constexpr engine::Color InkColor{0.27f, 0.22f, 0.40f, 1};

// A rounded panel on a darker edge, scaled down where the screen is smaller than it.
engine::SceneObject& Panel(engine::SceneObject& area, engine::Vec2 size) {
    // The room keeps the close button, which stands out of the panel's corner, on screen.
    engine::SceneObject& room = Stretched(area, "Room");
    Inset(room, 40, 40, 40, 40);
    // The panel is a child of the area, not of the room: the room only carries the scaler, which
    // is told what to scale through setContent. The maximum of 1 keeps the panel from growing on
    // large screens.
    engine::SceneObject& panel = Element(area, "Panel", {0, 0}, size);
    auto& scaler = room.AddComponent<UI::ContentScaler>();
    scaler.setContent(panel);
    scaler.setMaxScale(1);
    engine::SceneObject& edge = Stretched(panel, "Edge");
    Inset(edge, 0, 0, 6, -6);
    AddRoundedFill(edge, EdgeColor, 40);
    AddRoundedFill(panel, PanelColor, 40);
    return panel;
}

// One row: the row's picture, a big slider and a mute toggle (a speaker that is crossed out
// while muted).
SliderWithToggle& VolumeRow(engine::SceneObject& panel, const char* name, const char* icon, float y,
                            engine::Color fillColor) {
    // Positions are centres measured from the row's middle, so the 560 wide row runs from -280 to
    // 280. The icon takes -268 to -182, the slider -159 to 103 and the mute button 163 to 267.
    // Rows are 110 high, so the two at y 120 and 0 leave a gap of 10. Check these sums before
    // changing any size.
    engine::SceneObject& row = Element(panel, name, {0, y}, {560, 110});
    auto& control = row.AddComponent<SliderWithToggle>();
    AddPicture(Element(row, "Icon", {-225, 0}, {86, 86}), icon);

    engine::SceneObject& track = Element(row, "Slider", {-28, 0}, {262, 80});
    // The whole height takes touches: a finger need not hit the thin bar.
    track.AddComponent<engine::Image>().setColor({1, 1, 1, 0});
    auto& slider = track.AddComponent<engine::Slider>();
    engine::SceneObject& bar = Element(track, "Bar", {0, 0}, {262, 28});
    AddRoundedFill(bar, TrackColor, 14);
    engine::SceneObject& fillArea = Stretched(bar, "Fill Area");
    engine::SceneObject& fill = Stretched(fillArea, "Fill");
    AddRoundedFill(fill, fillColor, 14);
    slider.setFillRect(fill);
    engine::SceneObject& slideArea = Stretched(track, "Handle Slide Area");
    engine::SceneObject& handle = Stretched(slideArea, "Handle");
    // On a stretched object the size delta is added to the parent's size, so the height is 80 - 10
    // = 70, the same as the 70 given for the width.
    handle.rect().setSizeDelta({70, -10});
    AddPicture(handle, GameContent::ButtonDisc);
    slider.setHandleRect(handle);

    engine::SceneObject& toggleObject = Element(row, "Mute", {215, 0}, {104, 104});
    AddPicture(toggleObject, GameContent::ButtonDisc, true);
    auto& toggle = toggleObject.AddComponent<engine::Toggle>();
    // The toggle being on means muted: its value goes to setIsOff, so the crossed-out speaker is
    // the checkmark and the plain one is the off graphic.
    toggle.setOffGraphic(
        AddPicture(Element(toggleObject, "Speaker", {0, 0}, {66, 66}), GameContent::SoundsIcon));
    toggle.setCheckmark(
        AddPicture(Element(toggleObject, "Muted", {0, 0}, {66, 66}), GameContent::MutedIcon));

    // The row's slider and toggle report only to the control. Settings listens to the control's
    // own change event, so both ways of changing a volume arrive there as one value.
    slider.onValueChanged().Subscribe(Bind(control, &SliderWithToggle::setSliderValue));
    toggle.onValueChanged().Subscribe(Bind(control, &SliderWithToggle::setIsOff));
    control.setSlider(slider);
    control.setToggle(toggle);
    return control;
}

ParentalGate& Gate(engine::SceneObject& overlay, const GameContent& content) {
    engine::SceneObject& screen = Stretched(overlay, "Gate");
    // Ask activates this same object and Close deactivates it, so the component must sit on the
    // screen object itself for the gate to show and hide as a whole.
    screen.SetActive(false);
    auto& gate = screen.AddComponent<ParentalGate>();
    AddDim(screen);
    engine::SceneObject& area = Stretched(screen, "Area");
    area.AddComponent<UI::SafeAreaFitter>();
    engine::SceneObject& panel = Panel(area, PanelSize);

    engine::SceneObject& questionObject = Element(panel, "Question", {0, 100}, {460, 100});
    auto& question = questionObject.AddComponent<engine::Text>();
    question.setFontSize(64);
    question.setBold(true);
    question.setColor(InkColor);
    question.setRaycastTarget(false);
    gate.setQuestion(question);

    // Answers are centred at -170, 0 and 170; being 140 wide, they leave gaps of 30. Objects are
    // named from 1, but the handler passes the index from 0, which OnAnswerClick compares with the
    // right choice. The index is captured by value because the loop variable is gone by the time
    // of a tap.
    for (int i = 0; i < ParentalGate::ChoiceCount; ++i) {
        engine::SceneObject& answer =
            IconButton(panel, "Answer" + std::to_string(i + 1), GameContent::ButtonDisc,
                       {(i - 1) * 170.0f, -70}, {140, 140}, content.clickSound,
                       [answered = Bind(gate, &ParentalGate::OnAnswerClick), i] { answered(i); });
        engine::SceneObject& labelObject = Stretched(answer, "Label");
        auto& label = labelObject.AddComponent<engine::Text>();
        label.setFontSize(56);
        label.setBold(true);
        label.setColor(InkColor);
        // The label is stretched over the whole button, so it must not take the touches meant for
        // it.
        label.setRaycastTarget(false);
        gate.setChoiceLabel(i, label);
    }
    engine::SceneObject& close =
        CloseButton(panel, 84, 20, content.clickSound, Bind(gate, &ParentalGate::OnCloseClick));
    // OnBack presses this button; without it, "back" would do nothing while the gate is open.
    gate.setCloseButton(*close.GetComponent<engine::Button>());
    // Set before any Ask can run, since the terms, the wrong answers and the place of the right
    // one are all drawn from it.
    gate.setRandom(engine::Random(engine::Engine::Current().platform().RandomSeed()));
    return gate;
}

}  // namespace

SettingsController& Settings(engine::SceneObject& canvas, const GameContent& content,
                             const Rating::RatingController& rating) {
    engine::SceneObject& overlay = Stretched(canvas, "Settings");
    // Inactive while it is being built, so the controller reads the stored volumes when the
    // overlay is shown, with both sliders already set.
    overlay.SetActive(false);
    auto& controller = overlay.AddComponent<SettingsController>();
    AddDim(overlay);
    engine::SceneObject& area = Stretched(overlay, "Area");
    area.AddComponent<UI::SafeAreaFitter>();
    engine::SceneObject& panel = Panel(area, PanelSize);

    SliderWithToggle& music = VolumeRow(panel, "Music", GameContent::MusicIcon, 120, MusicColor);
    SliderWithToggle& sounds = VolumeRow(panel, "Sounds", GameContent::BellIcon, 0, SoundsColor);
    music.onValueChanged().Subscribe(Bind(controller, &SettingsController::OnMusicChange));
    sounds.onValueChanged().Subscribe(Bind(controller, &SettingsController::OnSoundChange));
    controller.setMusicSlider(music);
    controller.setSoundsSlider(sounds);
    controller.setSupportAddress(content.supportAddress);

    // Whatever leaves the game asks a grown-up first.
    ParentalGate& gate = Gate(overlay, content);
    // A button that asks the gate, and on the right answer calls `action` of the overlay.
    const auto gated = [&](const char* name, const char* icon, float x,
                           void (SettingsController::*action)()) {
        // The tap handler outlives this function, so it holds the gate, the action and nothing
        // else, by value. The Ref is checked at each tap, and nothing happens if the gate is gone.
        DiscButton(panel, name, icon, {x, -140}, 120, content.clickSound,
                   [gateRef = engine::Ref<ParentalGate>(gate), passed = Bind(controller, action)] {
                       if (ParentalGate* asked = gateRef.get()) {
                           asked->Ask(passed);
                       }
                   });
    };
    // Decided once, while building. With a store page the two 120 wide buttons sit at -90 and 90,
    // leaving 60 between them; without one the mail button stands alone at 0.
    const bool rate = rating.HasStorePage();
    if (rate) {
        gated("Rate", GameContent::RateIcon, -90, &SettingsController::OnRatingClick);
    }
    gated("Mail", GameContent::MailIcon, rate ? 90.0f : 0.0f, &SettingsController::OnSendClick);
    engine::SceneObject& close = CloseButton(panel, 96, 22, content.clickSound,
                                             Bind(controller, &SettingsController::OnCloseClick));
    controller.setBackButton(*close.GetComponent<engine::Button>());
    controller.setGate(gate);
    return controller;
}

}  // namespace Assembly
