/*
 * Chooses the rating variant at compile time and holds the bodies of the desktop and logging
 * variants.
 */
#include "app/RatingController.h"

#include "app/RatingANDROID.h"
#include "app/RatingDESKTOP.h"
#include "app/RatingEDITOR.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace Rating {

std::unique_ptr<RatingController> RatingController::Init(const std::string& projectPage) {
#if defined(__ANDROID__) || defined(TANDORA_DEVICE_BUILD)
    (void)projectPage;
    // The page is not used on a device, so the cast above only silences the unused-parameter
    // warning.
    return std::make_unique<RatingANDROID>();
#else
    return std::make_unique<RatingDESKTOP>(projectPage);
#endif
}

void RatingDESKTOP::OpenStore() {
    // Without a page the call does nothing, even if the button is pressed somehow.
    if (!m_projectPage.empty()) {
        engine::Engine::Current().platform().OpenUrl(m_projectPage);
    }
}

void RatingDESKTOP::RateUs() {
    OpenStore();
}

void RatingEDITOR::OpenStore() {
    engine::Log::Warning("Opening in Store");
}

void RatingEDITOR::RateUs() {
    engine::Log::Warning("Show rate us dialog or open store");
}

}  // namespace Rating
