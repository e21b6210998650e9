// Makes the slots and silhouettes of one level for one board shape. The slots stand in a tray,
// a row along the bottom of the board, and the silhouettes are spread over the rest in staggered
// rows, nudged a little by a random generator seeded from the level's name and the shape's, so that
// every board looks placed by hand and comes out the same on every run. All silhouettes of a layout
// are about one size (the biggest that lets both the tray and the silhouettes fit), and every slot
// is as big as the biggest silhouette, because a slot takes the size of the picture dealt to it.
// Coordinates are board units: the board's centre is the origin, y is up, the board is 640 units
// tall. Stateless; `tandora_layout` (main.cpp) calls Generate for every level and shape, and Check
// on the result before writing it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class LayoutGenerator {
public:
    // --- Board shapes
    struct Board {
        std::string name;  // "tablet", "phone" or "wide": the layout's key in layouts.json
        double width;
    };
    // The three shapes the game chooses between by aspect ratio, in the order they are written,
    // each as wide as the narrowest screen it is chosen for.
    static const std::vector<Board>& Boards();

    static constexpr double BoardHeight = 640;
    // The return button covers this square at the board's top-left corner.
    static constexpr double ReturnButtonSize = 120;
    // A child's finger needs at least this much on the shorter side of a silhouette.
    static constexpr double MinSilhouetteSize = 100;

    // --- Results
    // A rectangle by its centre and size, in board units.
    struct Rect {
        double x = 0;
        double y = 0;
        double w = 0;
        double h = 0;
    };
    struct Layout {
        std::vector<Rect> sources;       // one per slot, in dealing order
        std::vector<Rect> destinations;  // one per picture, in the level's picture order
    };

    // Throws std::runtime_error when the pictures and slots cannot fit the board at the
    // smallest allowed size (then the level has too many pictures for one board).
    static Layout Generate(const Board& board, const std::string& levelName, int pictureCount,
                           int slotCount);

    // The first rule the layout breaks ("destinations[3] overlaps destinations[1]"), or an empty
    // text when it keeps them all: inside the board, clear of the return button, no overlaps,
    // silhouettes big enough, slots as big as the biggest silhouette.
    static std::string Check(const Board& board, const Layout& layout);
};
