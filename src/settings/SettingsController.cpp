/*
 * Moves the two volumes between the preferences and the controls, and carries out what the
 * overlay's buttons ask for. Values are read when the overlay is enabled, set on each change and
 * saved when it is disabled. OnRatingClick and OnSendClick act at once, so any question to the
 * player has to come before they are called.
 */
#include "settings/SettingsController.h"

#include "app/Application.h"
#include "app/SceneController.h"
#include "engine/Engine.h"
#include "persistence/PrefsController.h"
#include "settings/ParentalGate.h"

PrefsController& SettingsController::prefs() {
    return PrefsController::Instance();
}

std::string SettingsController::MailLink(std::string_view supportAddress) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string link = "mailto:";
    for (const char c : supportAddress) {
        // Where char is signed, a byte above 127 would be negative and index outside Hex.
        // Unsigned, 0xC3 gives 12 and 3, so "%C3"; a plus sign, 0x2B, becomes "%2B".
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                           byte == '_' || byte == '~' || byte == '@';
        if (plain) {
            link += c;
        } else {
            link += '%';
            link += Hex[byte >> 4];
            link += Hex[byte & 0x0F];
        }
    }
    link += "?subject=";
    // Added without encoding, so the subject may hold only characters that are valid in a link's
    // query.
    link += MailSubject;
    return link;
}

// ---- Showing and hiding ---------------------------------------------------------------------

void SettingsController::OnEnable() {
    SetupView();
}

void SettingsController::OnDisable() {
    SavePrefs();
}

void SettingsController::SetupView() {
    if (SliderWithToggle* music = m_musicSlider.get()) {
        music->setSliderValue(prefs().MusicVolume().value());
    }
    if (SliderWithToggle* sounds = m_soundsSlider.get()) {
        sounds->setSliderValue(prefs().SoundVolume().value());
    }
}

void SettingsController::SavePrefs() {
    prefs().MusicVolume().Save();
    prefs().SoundVolume().Save();
    prefs().Save();
}

// ---- Controls -------------------------------------------------------------------------------

void SettingsController::OnCloseClick() {
    if (SceneController* navigator = sceneController()) {
        navigator->HideSettings();
    }
}

bool SettingsController::OnBack() {
    // While the gate is open its result is final, even when false, so "back" cannot close the
    // settings beneath it.
    if (ParentalGate* gate = m_gate.get(); gate != nullptr && gate->isOpen()) {
        return gate->OnBack();
    }
    return Scene::OnBack();
}

void SettingsController::OnRatingClick() {
    if (Rating::RatingController* rating = Application::RatingController()) {
        rating->OpenStore();
    }
}

void SettingsController::OnSendClick() {
    engine::Engine::Current().platform().OpenUrl(MailLink(m_supportAddress));
}

void SettingsController::OnMusicChange(float value) {
    // Only sets the value; the Save calls wait for SavePrefs, so dragging the slider does not run
    // them at every step.
    prefs().MusicVolume().setValue(value);
}

void SettingsController::OnSoundChange(float value) {
    prefs().SoundVolume().setValue(value);
}
