/*
 * Sets up the root of the main scene and its links to the stored settings. OnCreate registers the
 * instance, sets the frame rate, subscribes to both volumes and hands the stored ones to the
 * audio; OnDestroy drops the subscriptions. The audio and rating accessors go through the shared
 * instance reference and give null while it is empty.
 */
#include "app/Application.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "persistence/PrefsController.h"

Application::Application(const std::string& projectPage)
    : m_ratingController(Rating::RatingController::Init(projectPage)) {}

Application::~Application() = default;

engine::Ref<Application>& Application::instance() {
    static engine::Ref<Application> current;
    return current;
}

::AudioController* Application::AudioController() {
    Application* application = instance().get();
    return application != nullptr ? application->m_audioController.get() : nullptr;
}

::PrefsController& Application::PrefsController() {
    return ::PrefsController::Instance();
}

Rating::RatingController* Application::RatingController() {
    Application* application = instance().get();
    return application != nullptr ? application->m_ratingController.get() : nullptr;
}

void Application::OnCreate() {
    if (instance()) {
        // Only logged: the newcomer still replaces the earlier instance below.
        engine::Log::Error("Second Application Instance");
    }
    instance() = *this;
    engine::Engine::Current().platform().SetTargetFrameRate(TargetFrameRate);

    ::PrefsController& prefs = ::PrefsController::Instance();
    const engine::Ref<Application> self(*this);
    // The handler holds a reference, not a bare pointer, and looks the audio up at each change, so
    // a controller assigned later is used too.
    m_musicSubscription = prefs.MusicVolume().onChange().Subscribe([self](float, float to) {
        if (Application* application = self.get()) {
            if (::AudioController* audio = application->m_audioController.get()) {
                audio->ChangeBackgroundVolume(to);
            }
        }
    });
    m_soundsSubscription = prefs.SoundVolume().onChange().Subscribe([self](float, float to) {
        if (Application* application = self.get()) {
            if (::AudioController* audio = application->m_audioController.get()) {
                audio->ChangeSoundsVolume(to);
            }
        }
    });
    // The start volumes reach only a controller assigned before OnCreate; one set afterwards hears
    // of later changes alone.
    if (::AudioController* audio = m_audioController.get()) {
        audio->StartWithVolumes(prefs.MusicVolume().value(), prefs.SoundVolume().value());
    }
}

void Application::OnDestroy() {
    // The store outlives the scene; a handler left behind would keep a dead scene's audio.
    ::PrefsController& prefs = ::PrefsController::Instance();
    prefs.MusicVolume().onChange().Unsubscribe(m_musicSubscription);
    prefs.SoundVolume().onChange().Unsubscribe(m_soundsSubscription);
}
