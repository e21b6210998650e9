// The desktop variant of the rate-us hook: it opens the project's page (a setting of the game)
// in the browser. Without a page there is nothing to open, and the rate button is not shown.
#pragma once

#include <string>

#include "app/RatingController.h"

namespace Rating {

class RatingDESKTOP : public RatingController {
public:
    explicit RatingDESKTOP(std::string projectPage) : m_projectPage(std::move(projectPage)) {}

    void OpenStore() override;
    void RateUs() override;
    bool HasStorePage() const override { return !m_projectPage.empty(); }

private:
    std::string m_projectPage;
};

}  // namespace Rating
