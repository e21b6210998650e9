// A partly redrawn GL frame is sent to the window as its changed rectangles, or as the one
// around them where that copies less, and never beyond the window.
#include <gtest/gtest.h>

#include <vector>

#include "backends/sdl/GlRegionPresent.h"
#include "support/DrawLists.h"

using engine::Region;
using test::RegionOf;

TEST(GlRegionPresentTest, FarApartChangesAreCopiedApartAndNearOnesAsTheirUnion) {
    const glm::ivec2 window{1280, 800};
    struct Case {
        const char* what;
        std::vector<glm::ivec4> changed;
        std::vector<glm::ivec4> copied;
    };
    const Case cases[] = {
        {"one rectangle", {{10, 20, 300, 200}}, {{10, 20, 300, 200}}},
        {"a dragged picture and a silhouette across the window",
         {{100, 500, 300, 250}, {900, 80, 230, 230}},
         {{100, 500, 300, 250}, {900, 80, 230, 230}}},
        // Apart in the region (their union wastes more than a rectangle costs there), yet two
        // copies of small pieces cost more than one over the gap.
        {"small pieces a little apart", {{0, 0, 40, 40}, {200, 0, 40, 40}}, {{0, 0, 240, 40}}},
        {"clipped to the window",
         {{1200, 700, 200, 200}, {-50, -50, 100, 100}},
         {{1200, 700, 80, 100}, {0, 0, 50, 50}}},
        {"wholly outside", {{1300, 0, 50, 50}}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sdl::GlRegionPresent::Copies(RegionOf(c.changed), window), RegionOf(c.copied))
            << c.what;
    }
}
