// Mesh storage that hidden graphics gave back, for the next graphic that needs room to take
// instead of allocating. Only one screen of many is shown at a time (the map, or one of the
// level boards), so the screens share the storage of the biggest rather than each keeping its
// own while hidden: a board that opens takes the lists the board or the map it replaces gave
// up, and the frame that changes screens allocates nothing once the biggest screen was shown.
//
// Particle systems share their particle storage the same way, given back when an effect ends.
//
// A list is taken by the smallest capacity that holds what is asked, so a big list is not used
// up by a small mesh. Main thread only: meshes are filled by the canvas walk.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class MeshSpares {
public:
    // An empty list with room for at least `size` items: a spare when one is big enough,
    // else a new one.
    static std::vector<T> Take(std::size_t size) {
        std::vector<std::vector<T>>& spares = Spares();
        const auto found = std::lower_bound(spares.begin(), spares.end(), size,
                                            [](const std::vector<T>& spare, std::size_t wanted) {
                                                return spare.capacity() < wanted;
                                            });
        if (found == spares.end()) {
            std::vector<T> made;
            made.reserve(size);
            return made;
        }
        std::vector<T> taken = std::move(*found);
        spares.erase(found);
        return taken;
    }

    // Keeps the list's storage for a later Take; its items are dropped.
    static void Give(std::vector<T>&& list) {
        if (list.capacity() == 0) {
            return;
        }
        list.clear();
        std::vector<std::vector<T>>& spares = Spares();
        const auto at = std::upper_bound(spares.begin(), spares.end(), list.capacity(),
                                         [](std::size_t capacity, const std::vector<T>& spare) {
                                             return capacity < spare.capacity();
                                         });
        spares.insert(at, std::move(list));
    }

    // Frees every spare.
    static void Clear() { Spares().clear(); }

    // What the spares hold, for tests and figures.
    static std::size_t count() { return Spares().size(); }
    static std::size_t bytes() {
        std::size_t total = 0;
        for (const std::vector<T>& spare : Spares()) {
            total += spare.capacity() * sizeof(T);
        }
        return total;
    }

private:
    // Room for the lists of more graphics than a screen has, so that giving one back (an effect
    // whose last particle just faded, in a frame that may draw nothing) does not grow the list.
    static constexpr std::size_t ReservedSpares = 512;

    // Sorted by capacity, smallest first. Never destroyed, so that a world torn down at exit
    // after it can still give its graphics' storage back.
    static std::vector<std::vector<T>>& Spares() {
        static auto* spares = [] {
            auto* made = new std::vector<std::vector<T>>();
            made->reserve(ReservedSpares);
            return made;
        }();
        return *spares;
    }
};

}  // namespace engine
