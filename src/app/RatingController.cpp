#include "app/RatingController.h"

#include "app/RatingANDROID.h"
#include "app/RatingEDITOR.h"
#include "engine/core/Log.h"

namespace Rating {

std::unique_ptr<RatingController> RatingController::Init() {
    return std::make_unique<RatingANDROID>();
}

void RatingEDITOR::OpenStore() {
    engine::Log::Warning("Opening in Store");
}

void RatingEDITOR::RateUs() {
    engine::Log::Warning("Show rate us dialog or open store");
}

}  // namespace Rating
