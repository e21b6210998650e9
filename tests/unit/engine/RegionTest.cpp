// A frame's changed region as a short list of rectangles: what overlaps or lies close is one
// rectangle, what lies apart stays apart, and a long list never grows past its room.
#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/Region.h"
#include "support/DrawLists.h"

using engine::Region;
using test::RegionOf;

// Rectangles are x, y, width, height. Whether two join depends on the area wasted: the pair with a
// small gap covers 20,000 pixels in a union of 21,000, while the pair close on a corner would need
// 62,500 for the same 20,000. A joined rectangle can reach others in turn, as in the case with
// three.
TEST(RegionTest, RectanglesThatOverlapOrLieCloseBecomeOneAndOthersStayApart) {
    struct Case {
        const char* what;
        std::vector<glm::ivec4> added;
        std::vector<glm::ivec4> kept;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"an empty rectangle", {{5, 5, 0, 10}, {5, 5, 10, -1}}, {}},
        {"overlapping", {{0, 0, 100, 100}, {50, 50, 100, 100}}, {{0, 0, 150, 150}}},
        {"one inside another", {{0, 0, 100, 100}, {10, 10, 5, 5}}, {{0, 0, 100, 100}}},
        {"side by side with a small gap",
         {{0, 0, 100, 100}, {110, 0, 100, 100}},
         {{0, 0, 210, 100}}},
        {"far apart",
         {{0, 0, 100, 100}, {500, 300, 100, 100}},
         {{0, 0, 100, 100}, {500, 300, 100, 100}}},
        {"close on a corner, with much waste between",
         {{0, 0, 100, 100}, {150, 150, 100, 100}},
         {{0, 0, 100, 100}, {150, 150, 100, 100}}},
        {"a union that reaches a third",
         {{0, 0, 50, 50}, {300, 0, 50, 50}, {40, 0, 270, 50}},
         {{0, 0, 350, 50}}},
        {"crossing bars", {{0, 40, 200, 10}, {90, 0, 10, 200}}, {{0, 0, 200, 200}}},
    };
    for (const Case& c : cases) {
        const Region added = RegionOf(c.added);
        EXPECT_EQ(added, RegionOf(c.kept)) << c.what;
        // Both sides above went through the same building, so the count is also checked against
        // the plain table.
        EXPECT_EQ(added.rects().size(), c.kept.size()) << c.what;
    }
}

TEST(RegionTest, ManyScatteredChangesKeepAtMostItsRoomAndCoverThemAll) {
    std::vector<glm::ivec4> scattered;
    for (int i = 0; i < 20; ++i) {
        // The multipliers and remainders scatter the places in a repeatable way, and widths run
        // from 20 to 39.
        scattered.push_back({(i * 397) % 1200, (i * 211) % 700, 20 + i, 30});
    }
    const Region region = RegionOf(scattered);
    EXPECT_LE(region.rects().size(), Region::MaxRects);
    EXPECT_GT(region.rects().size(), Region::MaxRects / 2) << "merged only as far as needed";
    for (const glm::ivec4& rect : scattered) {
        EXPECT_TRUE(test::Covers(region, Region(rect)));
    }
    // No two kept rectangles overlap, so the area is that of the pixels covered.
    const auto rects = region.rects();
    for (std::size_t a = 0; a < rects.size(); ++a) {
        for (std::size_t b = a + 1; b < rects.size(); ++b) {
            // Two rectangles are apart if one ends where the other begins, or before, on either
            // axis. Shared edges are allowed.
            const bool apart =
                rects[a].x + rects[a].z <= rects[b].x || rects[b].x + rects[b].z <= rects[a].x ||
                rects[a].y + rects[a].w <= rects[b].y || rects[b].y + rects[b].w <= rects[a].y;
            EXPECT_TRUE(apart) << a << " and " << b;
        }
    }
    // 10 × 10 + 20 × 5 = 200 pixels, while the bounds span the gap as well, to 100 + 20 and 100 +
    // 5.
    EXPECT_EQ(RegionOf({{0, 0, 10, 10}, {100, 100, 20, 5}}).area(), 200);
    EXPECT_EQ(RegionOf({{0, 0, 10, 10}, {100, 100, 20, 5}}).bounds(), (glm::ivec4{0, 0, 120, 105}));
}
