// The device variant of the rate-us hook, the one the game ships with: both operations do
// nothing, so a tap on "rate us" never takes a child out of the game.
#pragma once

#include "app/RatingController.h"

namespace Rating {

class RatingANDROID : public RatingController {
public:
    void OpenStore() override {}
    void RateUs() override {}
};

}  // namespace Rating
