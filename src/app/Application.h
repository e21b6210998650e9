// The root of the main scene. When created it registers itself as the single instance, asks
// for 60 frames per second and ties the two stored volumes to the audio: a change of a volume
// reaches the audio sources inside the write, before the store takes the new value. It also
// applies the stored volumes once at start-up, so a muted game starts silent. Screens reach the
// audio, the progress store and the rate-us hook through its static properties.
#pragma once

#include <memory>
#include <string>

#include "app/AudioController.h"
#include "app/RatingController.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class PrefsController;

class Application : public engine::Component {
public:
    static constexpr int TargetFrameRate = 60;

    // `projectPage` is what the desktop's rate button opens (none: the button is hidden).
    explicit Application(const std::string& projectPage = {});
    ~Application() override;

    // The running instance's audio player; nullptr before the main scene exists.
    static ::AudioController* AudioController();
    static ::PrefsController& PrefsController();
    static Rating::RatingController* RatingController();
    // This root's hook, before it is the running instance (while the scene is assembled).
    const Rating::RatingController& ratingController() const { return *m_ratingController; }

    // ---- Scene fields
    void setAudioController(::AudioController& controller) { m_audioController = controller; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static engine::Ref<Application>& instance();

    engine::Ref<::AudioController> m_audioController;
    const std::unique_ptr<Rating::RatingController> m_ratingController;
    engine::SubscriptionId m_musicSubscription = 0;
    engine::SubscriptionId m_soundsSubscription = 0;
};
