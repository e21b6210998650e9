// The development variant of the rate-us hook: it only logs what the device would do.
#pragma once

#include "app/RatingController.h"

namespace Rating {

class RatingEDITOR : public RatingController {
public:
    void OpenStore() override;
    void RateUs() override;
};

}  // namespace Rating
