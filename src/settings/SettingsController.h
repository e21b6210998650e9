// The settings overlay, shown over the map: the music and sound-effects volumes, each a slider
// with a mute toggle, a rate button, a feedback-mail button and a close button. Each showing
// puts the stored volumes on the controls; every change goes to the store at once, so the
// music and the effects follow through the store's change events; each hiding saves both
// volumes and flushes the store, even when nothing changed. The rate and mail buttons reach
// OnRatingClick and OnSendClick through the parental gate.
#pragma once

#include <string>
#include <string_view>

#include "app/Scene.h"
#include "engine/core/Ref.h"
#include "settings/ParentalGate.h"
#include "settings/SliderWithToggle.h"

class PrefsController;

class SettingsController : public Scene {
public:
    // The feedback mail's subject.
    static constexpr const char* MailSubject = "Tandora";

    void OnCloseClick();
    void OnRatingClick();
    void OnSendClick();
    void OnMusicChange(float value);
    void OnSoundChange(float value);
    // "Back" closes the parental gate while it is asked, else the overlay (its close button).
    bool OnBack() override;

    // "mailto:" + the address, percent-encoded (only letters, digits, "-._~" and the "@" stay
    // as they are) + "?subject=Tandora".
    static std::string MailLink(std::string_view supportAddress);

    // ---- Scene fields
    void setMusicSlider(SliderWithToggle& control) { m_musicSlider = control; }
    void setSoundsSlider(SliderWithToggle& control) { m_soundsSlider = control; }
    // The game's own support address, from the game's settings.
    void setSupportAddress(std::string address) { m_supportAddress = std::move(address); }
    void setGate(ParentalGate& gate) { m_gate = gate; }
    SliderWithToggle* musicSlider() const { return m_musicSlider.get(); }
    SliderWithToggle* soundsSlider() const { return m_soundsSlider.get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static PrefsController& prefs();
    void SetupView();
    void SavePrefs();

    engine::Ref<SliderWithToggle> m_musicSlider;
    engine::Ref<SliderWithToggle> m_soundsSlider;
    std::string m_supportAddress;
    engine::Ref<ParentalGate> m_gate;
};
