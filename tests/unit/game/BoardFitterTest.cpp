// The rules by which a board's play area shrinks to fit: inside the board a margin from its
// edges, and clear of the return button in its top-left corner. Rectangles are in board units
// about the board's centre and are scaled about it.
#include "game/BoardFitter.h"

#include <gtest/gtest.h>

namespace {

constexpr float M = BoardFitter::Margin;

TEST(BoardFitterTest, ARectangleInsideTheBoardLessItsMarginKeepsItsSizeAndOneBeyondShrinks) {
    struct Case {
        const char* what;
        engine::Rect rect;
        engine::Vec2 board;
        float scale;
    };
    const Case cases[] = {
        {"well inside", {-100, -100, 200, 200}, {1024, 640}, 1},
        {"exactly the margin from the right edge", {312 - M, 0, 200, 100}, {1024, 640}, 1},
        {"past the right edge of a portrait board",
         {200, 0, 200, 100},
         {360, 640},
         (180 - M) / 400},
        {"past the bottom edge", {0, -400, 100, 100}, {1024, 640}, (320 - M) / 400},
        {"on the left, as far out as on the right",
         {-400, 0, 200, 100},
         {640, 640},
         (320 - M) / 400},
        {"a board narrower than its margins", {-10, -10, 20, 20}, {2 * M, 640}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(BoardFitter::InsideScale(c.rect, c.board), c.scale, 1e-6f) << c.what;
    }
}

TEST(BoardFitterTest, ARectangleShrinksUntilItClearsTheReturnButtonBelowItOrToItsRight) {
    // The 120-unit square in the top-left corner of a 1024 x 640 board.
    const engine::Rect button{-512, 200, 120, 120};
    struct Case {
        const char* what;
        engine::Rect rect;
        float scale;
    };
    const Case cases[] = {
        {"far from it", {0, -200, 100, 100}, 1},
        {"exactly the margin below it", {-500, 200 - M - 100, 100, 100}, 1},
        {"exactly the margin to its right", {-392 + M, 220, 100, 80}, 1},
        // Below it once its top (300) comes down to 200 - M; right of it once its left edge
        // (-450) moves in to -392 + M: the larger scale wins.
        {"over it", {-450, 200, 100, 100}, std::max((200 - M) / 300, (392 - M) / 450)},
        {"at the centre", {-50, -50, 100, 100}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(BoardFitter::ClearScale(c.rect, button), c.scale, 1e-6f) << c.what;
    }
}

}  // namespace
