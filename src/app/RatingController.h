// The rate-us hook: opening the game's store page and asking the player's parent for a
// rating. The settings overlay calls OpenStore; both operations return without blocking.
// Init picks the variant for the system the game is built for: the device variant on phones
// and tablets, the desktop variant (which opens `projectPage`) elsewhere.
#pragma once

#include <memory>
#include <string>

namespace Rating {

class RatingController {
public:
    virtual ~RatingController() = default;

    virtual void OpenStore() = 0;
    virtual void RateUs() = 0;
    // Whether the rate button has anything to do (it is hidden otherwise).
    virtual bool HasStorePage() const { return true; }

    static std::unique_ptr<RatingController> Init(const std::string& projectPage = {});

protected:
    RatingController() = default;
};

}  // namespace Rating
