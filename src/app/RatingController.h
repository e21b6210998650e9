// The rate-us hook: opening the game's store page and asking the player's parent for a
// rating. The settings overlay calls OpenStore; both operations return without blocking.
// Init picks the variant for the device the game runs on.
#pragma once

#include <memory>

namespace Rating {

class RatingController {
public:
    virtual ~RatingController() = default;

    virtual void OpenStore() = 0;
    virtual void RateUs() = 0;

    static std::unique_ptr<RatingController> Init();

protected:
    RatingController() = default;
};

}  // namespace Rating
